#include "platform/password/PasswordCheck.h"

#include <QByteArray>
#include <QFileInfo>

#include <security/pam_appl.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string.h>
#include <vector>

namespace platform {

namespace {

const QString pamConfigFolder = QStringLiteral("/etc/pam.d");
const QString fallbackService = QStringLiteral("login");

// A copy of the password that is overwritten before its memory is given back.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : bytes_(text.toUtf8()) {}
    ~SecretBytes() { explicit_bzero(bytes_.data(), static_cast<size_t>(bytes_.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* text() const { return bytes_.constData(); }

private:
    QByteArray bytes_;
};

void freeReplies(pam_response* replies, int count)
{
    for (int i = 0; i < count; ++i) {
        if (char* text = replies[i].resp) {
            explicit_bzero(text, std::strlen(text));
            std::free(text);
        }
    }
    std::free(replies);
}

// PAM asks for the password with a hidden prompt; notes and error texts need no answer.
// A visible prompt (a user name, a one-time code) cannot be answered from here.
int answerPam(int count, const pam_message** messages, pam_response** responses, void* data)
{
    if (count <= 0 || count > PAM_MAX_NUM_MSG)
        return PAM_CONV_ERR;
    auto* replies = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!replies)
        return PAM_BUF_ERR;
    const auto* secret = static_cast<const SecretBytes*>(data);
    for (int i = 0; i < count; ++i) {
        const int style = messages[i]->msg_style;
        if (style == PAM_ERROR_MSG || style == PAM_TEXT_INFO)
            continue;
        if (style == PAM_PROMPT_ECHO_OFF)
            replies[i].resp = strdup(secret->text());
        if (!replies[i].resp) {
            freeReplies(replies, count);
            return style == PAM_PROMPT_ECHO_OFF ? PAM_BUF_ERR : PAM_CONV_ERR;
        }
    }
    *responses = replies;
    return PAM_SUCCESS;
}

QByteArray currentUserName()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return QByteArray(found->pw_name);
}

QString configuredService(const QString& wanted)
{
    return QFileInfo::exists(pamConfigFolder + '/' + wanted) ? wanted : fallbackService;
}

} // namespace

PamPasswordChecker::PamPasswordChecker(QString service)
    : service_(configuredService(service))
{
}

bool PamPasswordChecker::check(const QString& password)
{
    // A NUL would cut the password short on its way through PAM's C strings.
    const QByteArray user = currentUserName();
    if (user.isEmpty() || password.contains(QChar(0)))
        return false;

    SecretBytes secret(password);
    const pam_conv conversation{&answerPam, &secret};
    pam_handle_t* handle = nullptr;
    int status = pam_start(service_.toLocal8Bit().constData(), user.constData(), &conversation, &handle);
    if (status != PAM_SUCCESS)
        return false;
    status = pam_authenticate(handle, PAM_SILENT);
    if (status == PAM_SUCCESS) {
        // An expired password still proves who is at the keyboard; changing it is not the
        // saver's business, and the saver must stay possible to end.
        const int account = pam_acct_mgmt(handle, PAM_SILENT);
        if (account != PAM_NEW_AUTHTOK_REQD)
            status = account;
    }
    pam_end(handle, status);
    return status == PAM_SUCCESS;
}

} // namespace platform
