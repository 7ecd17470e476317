#pragma once

#include <QString>

namespace platform {

// One process of a kind per user: an exclusive lock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR), held while the object lives. The system lets it go when the process ends,
// however it ends; programs this process starts do not inherit it.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    bool isFirst() const { return held_; }

private:
    int file_ = -1;
    bool held_ = false;
};

} // namespace platform
