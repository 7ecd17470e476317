#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace platform {

// One process of a kind per user: a lock file in the user's runtime folder ($XDG_RUNTIME_DIR),
// held while the object lives. A lock left by a process that has died is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString& name);
    ~SingleInstance();

    bool isFirst() const { return held_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool held_ = false;
};

} // namespace platform
