#pragma once

#include <QString>

namespace platform {

// Decides whether a typed password lets the saver close.
class PasswordChecker {
public:
    virtual ~PasswordChecker() = default;
    virtual bool check(const QString& password) = 0;
};

// Checks the login password of the user running the program through PAM. The service
// "lumarq" (installed as /etc/pam.d/lumarq) is used when it is configured; otherwise the
// system's "login" service decides. The password is handed to PAM only; the copies made
// for that are wiped, and nothing is kept or logged.
class PamPasswordChecker : public PasswordChecker {
public:
    explicit PamPasswordChecker(QString service = QStringLiteral("lumarq"));

    // The service the check goes through after the fallback.
    QString service() const { return service_; }

    bool check(const QString& password) override;

private:
    QString service_;
};

} // namespace platform
