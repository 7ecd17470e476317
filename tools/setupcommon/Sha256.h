#pragma once

#include <QByteArray>

#include <memory>

// SHA-256 through the system's crypto library, which uses the processor's SHA instructions where
// it has them: an installer checks hundreds of megabytes before it writes anything, and that
// check must not take longer than the install itself.
namespace setup {

class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, qsizetype size);
    void add(const QByteArray& data) { add(data.constData(), data.size()); }
    // The 32-byte digest of everything added; call once.
    QByteArray result();

    static QByteArray of(const QByteArray& data);

private:
    struct Context;
    std::unique_ptr<Context> context_;
};

} // namespace setup
