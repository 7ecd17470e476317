/*
 * Opens files, folders, web addresses and programs through the desktop. Each public function wraps
 * its target in a URL with a verb. run() hands that to the test handler when one is set; otherwise
 * it starts a program detached or lets QDesktopServices open the URL. The password tool is looked
 * up on its own.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

ShellHandler& handler()
{
    static ShellHandler h;
    return h;
}

bool run(ShellRequest::Verb verb, const QUrl& target)
{
    if (handler())
        return handler()({verb, target});
    if (verb == ShellRequest::Verb::Start) {
        const QString program = target.toLocalFile();
        // The program gets no arguments and starts in its own folder, detached so that it outlives
        // this process.
        return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
    }
    return QDesktopServices::openUrl(target);
}

} // namespace

void setShellHandler(ShellHandler h) { handler() = std::move(h); }

bool openPasswordChangeTool()
{
    const std::pair<const char*, QStringList> tools[] = {
        {"gnome-control-center", {QStringLiteral("user-accounts")}},
        {"kcmshell6", {QStringLiteral("kcm_users")}},
        {"kcmshell5", {QStringLiteral("kcm_users")}},
        {"userpasswd", {}},
    };
    // The first tool found on the path is started and no later one is tried, even if it fails to
    // start; the result is false when none is found.
    for (const auto& [program, arguments] : tools) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty())
            return QProcess::startDetached(path, arguments);
    }
    return false;
}

bool openDocument(const QString& path) { return run(ShellRequest::Verb::Open, QUrl::fromLocalFile(path)); }
// Outside a test handler, Edit and Explore open the URL just as Open does; only a handler sees the
// verbs differ.
bool editDocument(const QString& path) { return run(ShellRequest::Verb::Edit, QUrl::fromLocalFile(path)); }
bool exploreFolder(const QString& path) { return run(ShellRequest::Verb::Explore, QUrl::fromLocalFile(path)); }
bool openWebAddress(const QUrl& address) { return run(ShellRequest::Verb::Open, address); }
bool startProgram(const QString& path) { return run(ShellRequest::Verb::Start, QUrl::fromLocalFile(path)); }

} // namespace platform
