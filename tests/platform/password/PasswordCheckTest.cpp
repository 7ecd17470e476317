/*
 * Tests that the PAM password checker leaves the decision to its service. Each case writes a
 * temporary file into /etc/pam.d, checks a password through it and removes the file again. Tests
 * that write services skip unless the process runs as root and the folder is writable. The
 * fallback test writes nothing and needs neither.
 */
#include <gtest/gtest.h>

#include "platform/password/PasswordCheck.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <ostream>

#include <unistd.h>

namespace {

const QString pamFolder = QStringLiteral("/etc/pam.d");

// PAM reads services from /etc/pam.d only, so the services under test are written there
// for the test's lifetime. That needs root.
class PamService {
public:
    // Truncate replaces any file of the same name. written_ becomes true only if the file opened
    // and every byte was written, and only then does the destructor remove it.
    PamService(const QString& name, const QByteArray& rules) : path_(pamFolder + '/' + name)
    {
        QFile file(path_);
        written_ = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(rules) == rules.size();
    }
    ~PamService()
    {
        if (written_)
            QFile::remove(path_);
    }
    PamService(const PamService&) = delete;
    PamService& operator=(const PamService&) = delete;

    bool written() const { return written_; }

private:
    QString path_;
    bool written_ = false;
};

bool canWriteServices()
{
    // Root alone is not enough: the folder must also be writable.
    return geteuid() == 0 && QFileInfo(pamFolder).isWritable();
}

struct ServiceCase {
    const char* name;
    const char* rules;
    bool accepts;
};

// Lets gtest print a case by its name in failure output instead of its raw bytes.
void PrintTo(const ServiceCase& service, std::ostream* out)
{
    *out << service.name;
}

class PamPasswordCheck : public ::testing::TestWithParam<ServiceCase> {};

} // namespace

TEST_P(PamPasswordCheck, TheServiceDecides)
{
    if (!canWriteServices())
        GTEST_SKIP() << "writing PAM services needs root and a writable /etc/pam.d";
    const ServiceCase& c = GetParam();
    // The file is written before the checker is built, because a checker made for an unconfigured
    // service reports login (see the last test).
    const PamService service(QString::fromLatin1(c.name), c.rules);
    ASSERT_TRUE(service.written());

    platform::PamPasswordChecker checker(QString::fromLatin1(c.name));
    EXPECT_EQ(checker.service(), QString::fromLatin1(c.name));
    // pam_permit accepts and pam_deny refuses whatever password is given. The third case shows
    // that a deny in the account stage also refuses, even when auth permits.
    EXPECT_EQ(checker.check(QStringLiteral("any password")), c.accepts);
}

INSTANTIATE_TEST_SUITE_P(Services, PamPasswordCheck, ::testing::Values(
    ServiceCase{"lumarq-test-permit", "auth required pam_permit.so\naccount required pam_permit.so\n", true},
    ServiceCase{"lumarq-test-deny", "auth required pam_deny.so\naccount required pam_permit.so\n", false},
    ServiceCase{"lumarq-test-account-deny", "auth required pam_permit.so\naccount required pam_deny.so\n", false}));

TEST(PamPasswordCheckPassword, ReachesPamAsTyped)
{
    if (!canWriteServices())
        GTEST_SKIP() << "writing PAM services needs root and a writable /etc/pam.d";
    // pam_unix would need a known login password. pam_exec with expose_authtok hands what
    // the conversation answered to a script, which here accepts exactly one text.
    const TempDir dir;
    // The script reads one line from standard input and exits zero only if it equals the phrase.
    // The non-ASCII letter in the phrase also tests how the text is encoded.
    const QString script = dir.write("expect.sh", "#!/bin/sh\nread -r typed\n[ \"$typed\" = 'Sesam öffne dich' ]\n");
    // Owner read and execute only, enough for pam_exec to run it.
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const PamService service(QStringLiteral("lumarq-test-expect"),
                             "auth required pam_exec.so quiet expose_authtok " + script.toUtf8()
                                 + "\naccount required pam_permit.so\n");
    ASSERT_TRUE(service.written());

    platform::PamPasswordChecker checker(QStringLiteral("lumarq-test-expect"));
    EXPECT_TRUE(checker.check(QStringLiteral("Sesam öffne dich")));
    EXPECT_FALSE(checker.check(QStringLiteral("Sesam öffne")));
    // An embedded NUL followed by more text must be refused; if the text were cut at the NUL, PAM
    // would see the accepted phrase.
    EXPECT_FALSE(checker.check(QStringLiteral("Sesam öffne dich") + QChar(0) + "x"));
}

TEST(PamPasswordCheckService, FallsBackToLoginWhenTheServiceIsNotConfigured)
{
    // No file is written, so this runs without root; the name must not exist in /etc/pam.d.
    const platform::PamPasswordChecker checker(QStringLiteral("lumarq-test-never-configured"));
    EXPECT_EQ(checker.service(), QStringLiteral("login"));
}
