// The installed saver on a Wayland desktop: a headless sway with two outputs of different sizes
// and a full-screen terminal, run with everything in it by an ordinary user of the test's own
// (sway refuses to run as root). The saver comes from its .run installer, and the idle watcher is
// started as the desktop starts it at login: by the command of its autostart entry.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <iostream>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "InstalledRun.h"
#include "PublishedSaver.h"
#include "UserProcesses.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

namespace {

// A fixed account name. It is created once and reused: later runs only move its home to the new
// temporary folder.
constexpr const char* User = "lumarq-wayland-test";
// The left size matches the resolution set in sway.conf, and the right size matches the swaymsg
// call that adds HEADLESS-2.
const QSize kLeftSize(1280, 720);
const QSize kRightSize(800, 600);
// Written to the settings as WaylandIdleSeconds, so a show is expected a few seconds after the
// watcher starts.
constexpr int kIdleSeconds = 2;
constexpr int kStartTimeoutMs = 30000;
constexpr int kEndTimeoutMs = 10000;

class WaylandDesktop : public ::testing::Test {
protected:
    static const PublishedSaverPackage& published() { return publishedOnce<publishSaver>(); }

    // Order matters here: tools, the published package, the user, the installer run as that user,
    // and finally sway, which needs the files the installer wrote.
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "runs the desktop as a user of its own, which only root can make and switch to";
        for (const char* program : {"sway", "swaymsg", "grim", "foot", "runuser"})
            ASSERT_FALSE(QStandardPaths::findExecutable(program).isEmpty()) << program << " is not installed";
        ASSERT_TRUE(published().problem.isEmpty()) << published().problem.toStdString();
        makeUser();
        // An ASSERT inside makeUser only returns from makeUser. This check stops SetUp before it
        // installs for a half-made user.
        ASSERT_FALSE(HasFatalFailure());
        const QByteArray installed = runAsUser({home + "/setup.run", "/VERYSILENT"});
        ASSERT_EQ(lastExitCode, 0) << installed.toStdString();
        startSway();
    }

    void TearDown() override
    {
        // uid stays 0 until makeUser has found the user; in that case no process of the test user
        // can exist.
        if (uid == 0)
            return; // no test user made: nothing of ours runs
        if (HasFailure()) {
            std::cerr << "sway:\n" << sway.readAll().toStdString() << "\nwatcher:\n"
                      << watcher.readAll().toStdString() << "\n";
        }
        // Everything the test user runs was started here: end it by its process ids.
        for (int round = 0; round < 2; ++round) {
            for (const qint64 pid : processesOfUser())
                ::kill(pid_t(pid), round == 0 ? SIGTERM : SIGKILL);
            waitFor([&] { return processesOfUser().isEmpty(); }, 3000);
        }
        sway.waitForFinished(3000);
        watcher.waitForFinished(3000);
    }

    void makeUser()
    {
        // The temporary folder belongs to root. 0755 lets the test user pass through it into home.
        ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
        home = scratch.file("home");
        ASSERT_TRUE(QDir().mkpath(home + "/runtime"));
        ASSERT_TRUE(QDir().mkpath(home + "/bin"));
        ASSERT_TRUE(QDir().mkpath(home + "/.config/lumarq"));
        // The account is created without a home of its own and with a nologin shell. An existing
        // account only has its home moved, because the temporary folder differs on each run.
        if (!::getpwnam(User)) {
            ASSERT_EQ(QProcess::execute("useradd", {"--system", "--no-create-home", "--home-dir", home, "--shell",
                                                    "/usr/sbin/nologin", User}), 0);
        } else {
            ASSERT_EQ(QProcess::execute("usermod", {"--home", home, User}), 0);
        }
        const passwd* user = ::getpwnam(User);
        ASSERT_NE(user, nullptr);
        // uid 0 also marks "no test user" for processesOfUser and TearDown, so a root account here
        // would be mistaken for none.
        ASSERT_NE(user->pw_uid, 0u) << User << " must not be root";
        uid = user->pw_uid;
        // The runtime folder is owner-only, as XDG_RUNTIME_DIR requires. The chown below then
        // gives it to the test user.
        ASSERT_TRUE(QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_TRUE(QFile::copy(installerPath(published().dir.file("output"), kTitle), home + "/setup.run"));
        // logind's lock-session, as this test sees it: the call is written down.
        scratch.write("home/bin/loginctl", "#!/bin/sh\necho \"$*\" >> \"$HOME/loginctl.log\"\n");
        ASSERT_TRUE(QFile::setPermissions(home + "/bin/loginctl", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                                      QFile::ReadOther | QFile::ExeOther));
        // The first output is 1280x720 at the origin, and every foot window opens full screen.
        scratch.write("home/sway.conf", "output HEADLESS-1 resolution 1280x720 position 0 0\n"
                                        "for_window [app_id=\"foot\"] fullscreen enable\n");
        // With a trailing colon, chown also sets the group to the user's login group. Everything
        // written as root under home passes to the test user.
        ASSERT_EQ(QProcess::execute("chown", {"-R", QStringLiteral("%1:").arg(User), home}), 0);
    }

    // The environment starts empty rather than from the test's own. PATH puts home/bin first so
    // the loginctl stub is found before any system one. SWAYSOCK is added only once startSway has
    // found the socket.
    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment environment;
        environment.insert("HOME", home);
        environment.insert("USER", User);
        environment.insert("LOGNAME", User);
        environment.insert("PATH", home + "/bin:/usr/local/bin:/usr/bin:/bin");
        environment.insert("XDG_RUNTIME_DIR", home + "/runtime"); // as a login session has it
        environment.insert("XDG_SESSION_TYPE", "wayland");
        environment.insert("WAYLAND_DISPLAY", "wayland-1");
        environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (!swaySocket.isEmpty())
            environment.insert("SWAYSOCK", swaySocket);
        return environment;
    }

    void startAsUser(QProcess& process, const QStringList& command, QProcessEnvironment environment)
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // runuser runs the command as the test user. With merged channels, readAll returns both
        // output and errors.
        process.start("runuser", QStringList{"-u", User, "--"} + command);
        ASSERT_TRUE(process.waitForStarted());
    }

    QByteArray runAsUser(const QStringList& command)
    {
        QProcess process;
        startAsUser(process, command, userEnvironment());
        // A run that takes over 60 seconds or crashes counts as exit code -1.
        lastExitCode = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return process.readAll();
    }

    void swaymsg(const QStringList& arguments)
    {
        const QByteArray said = runAsUser(QStringList{"swaymsg"} + arguments);
        ASSERT_EQ(lastExitCode, 0) << "swaymsg " << arguments.join(' ').toStdString() << ": " << said.toStdString();
    }

    // sway headless with a second output to the right of the first, and a full-screen terminal.
    void startSway()
    {
        // Sway gets the user environment without WAYLAND_DISPLAY, with the headless backend, the
        // pixman software renderer and no input devices.
        QProcessEnvironment environment = userEnvironment();
        environment.remove("WAYLAND_DISPLAY");
        environment.insert("WLR_BACKENDS", "headless");
        environment.insert("WLR_RENDERER", "pixman");
        environment.insert("WLR_LIBINPUT_NO_DEVICES", "1");
        startAsUser(sway, {"sway", "-c", home + "/sway.conf"}, environment);
        // The wait ends when exactly one IPC socket exists and the wayland-1 socket is there, or
        // early if sway exits. The check after the wait tells these two cases apart.
        ASSERT_TRUE(waitFor([&] {
            const QStringList sockets = QDir(home + "/runtime").entryList({"sway-ipc.*.sock"}, QDir::System);
            if (sockets.size() == 1 && QFileInfo::exists(home + "/runtime/wayland-1"))
                swaySocket = home + "/runtime/" + sockets.first();
            return !swaySocket.isEmpty() || sway.state() == QProcess::NotRunning;
        }, kStartTimeoutMs) && !swaySocket.isEmpty()) << "sway did not start: " << sway.readAll().toStdString();
        // create_output adds HEADLESS-2, which is then placed at x 1280, directly right of the
        // first output.
        swaymsg({"create_output"});
        swaymsg({"output", "HEADLESS-2", "resolution", "800x600", "position", "1280", "0"});
        // The test user's shell is nologin: the terminal runs a command that stays.
        swaymsg({"exec", "foot sleep 3600"});
        // The terminal counts as open once the tree lists a window with app_id foot.
        ASSERT_TRUE(waitFor([&] { return runAsUser({"swaymsg", "-t", "get_tree"}).contains("\"app_id\": \"foot\""); },
                            kStartTimeoutMs)) << "the terminal did not open";
    }

    void writeSettings(bool password)
    {
        // The file is written as root, so .config is handed back to the user again.
        scratch.write("home/.config/lumarq/saver.conf", QStringLiteral("[General]\nWaylandIdleSeconds=%1\nScreenSaveUsePassword=%2\n")
                                                            .arg(kIdleSeconds).arg(password ? 1 : 0).toUtf8());
        ASSERT_EQ(QProcess::execute("chown", {"-R", QStringLiteral("%1:").arg(User), home + "/.config"}), 0);
    }

    QString autostartEntry() const
    {
        // Only exactly one matching entry counts. None, or more than one, yields an empty path,
        // which the tests treat as no entry.
        const QStringList entries = QDir(home + "/.config/autostart").entryList({"lumarq-*-idle.desktop"}, QDir::Files);
        return entries.size() == 1 ? home + "/.config/autostart/" + entries.first() : QString();
    }

    // The watcher, started by the command of the autostart entry.
    void startWatcher()
    {
        const QString entry = autostartEntry();
        ASSERT_FALSE(entry.isEmpty()) << "the installer wrote no autostart entry";
        QString exec;
        // If several Exec= lines exist, the last one wins. Its command is split on spaces and run
        // as the user, as the desktop would run it.
        for (const QString& line : QString::fromUtf8(TempDir::read(entry)).split('\n'))
            if (line.startsWith("Exec="))
                exec = line.mid(5);
        ASSERT_TRUE(exec.endsWith(" --idle-watch")) << exec.toStdString();
        startAsUser(watcher, exec.split(' '), userEnvironment());
    }

    QString saverPath() const { return home + "/.local/share/lumarq/system/" + kTitle + ".scr"; }

    // The processes running the installed saver's program: the watcher, and the show while it runs.
    QList<qint64> saverProcesses() const
    {
        QList<qint64> found;
        // The canonical path is what /proc/<pid>/exe links to. Linux adds " (deleted)" once the
        // running file has been removed, which is the case after the uninstall.
        const QString target = QFileInfo(saverPath()).canonicalFilePath();
        for (const qint64 pid : processesOfUser()) {
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            if (exe == target || exe == target + " (deleted)")
                found << pid;
        }
        return found;
    }

    QList<qint64> processesOfUser() const { return ::processesOfUser(uid); }

    // What an output shows now, taken by grim (wlroots screencopy).
    QImage screenshot(const QString& output)
    {
        // The old shot is removed first. If grim fails, the image is then null rather than stale,
        // and its size cannot match in slideOn.
        const QString file = home + "/shot.png";
        QFile::remove(file);
        runAsUser({"grim", "-o", output, file});
        return QImage(file);
    }

    // A shot of the wrong size, a null one included, yields no value. Otherwise the result is
    // whatever slideShownBy makes of the pixels at samplePoints.
    std::optional<int> slideOn(const QString& output, const QSize& size)
    {
        const QImage shot = screenshot(output);
        if (shot.size() != size)
            return std::nullopt;
        QList<QRgb> samples;
        for (const QPoint& p : samplePoints(QRect(QPoint(0, 0), size)))
            samples << shot.pixel(p);
        return slideShownBy(samples);
    }

    bool bothOutputsShowASlide()
    {
        // Because of the short-circuit, the right output is only shot once the left one shows a
        // slide.
        return slideOn("HEADLESS-1", kLeftSize).has_value() && slideOn("HEADLESS-2", kRightSize).has_value();
    }

    // The show starts after the idle time, on both outputs, above the full-screen terminal.
    void expectShowAfterIdle()
    {
        // Two processes run the saver's program: the watcher and the show it started.
        ASSERT_TRUE(waitFor([&] { return saverProcesses().size() == 2; }, kStartTimeoutMs)) << "no show started";
        ASSERT_TRUE(waitFor([&] { return bothOutputsShowASlide(); }, kStartTimeoutMs))
            << "the show does not cover both outputs";
    }

    // A cursor move ends the show; the watcher stays. Returns how long the show took to go.
    qint64 moveCursorAndWaitForTheShowToEnd()
    {
        QElapsedTimer clock;
        clock.start();
        // Moves the pointer by 20, 10. The show has ended once only the watcher remains. The
        // elapsed time is returned even when the wait ran out.
        swaymsg({"seat", "-", "cursor", "move", "20", "10"});
        const bool ended = waitFor([&] { return saverProcesses().size() == 1; }, kEndTimeoutMs);
        EXPECT_TRUE(ended) << "a cursor move did not end the show";
        return clock.elapsed();
    }

    TempDir scratch;
    QString home;
    uid_t uid = 0;
    int lastExitCode = -1;
    QString swaySocket;
    QProcess sway;
    QProcess watcher;
};

} // namespace

TEST_F(WaylandDesktop, IdleStartsTheShowOnBothOutputsAboveTheTerminalAndACursorMoveEndsIt)
{
    writeSettings(false);
    // Before the watcher starts, the left output must show no slide.
    ASSERT_FALSE(slideOn("HEADLESS-1", kLeftSize)) << "the terminal should show before the idle time";
    startWatcher();
    expectShowAfterIdle();
    ASSERT_FALSE(HasFatalFailure());
    const qint64 endedAfterMs = moveCursorAndWaitForTheShowToEnd();
    std::cout << "the show ended " << endedAfterMs << " ms after the cursor move\n";
    EXPECT_FALSE(slideOn("HEADLESS-1", kLeftSize)) << "the show is still on the screen";

    // Idle again: the show comes back, and goes again.
    expectShowAfterIdle();
    ASSERT_FALSE(HasFatalFailure());
    moveCursorAndWaitForTheShowToEnd();
    // The loginctl stub writes its log only when called, so no file means no lock was asked for.
    EXPECT_FALSE(QFileInfo::exists(home + "/loginctl.log")) << "locked without the password option";
    EXPECT_EQ(watcher.state(), QProcess::Running);
}

TEST_F(WaylandDesktop, WithThePasswordOptionTheEndOfTheShowLocksTheSession)
{
    writeSettings(true);
    startWatcher();
    expectShowAfterIdle();
    ASSERT_FALSE(HasFatalFailure());
    moveCursorAndWaitForTheShowToEnd();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(home + "/loginctl.log"); }, kEndTimeoutMs))
        << "the session was left unlocked";
    // The stub logs its arguments, so the session was locked exactly once with lock-session.
    EXPECT_EQ(TempDir::read(home + "/loginctl.log"), "lock-session\n");
}

TEST_F(WaylandDesktop, OneWatcherPerUserAndUninstallingTheSaverLeavesNone)
{
    writeSettings(false);
    startWatcher();
    ASSERT_TRUE(waitFor([&] { return saverProcesses().size() == 1; }, kStartTimeoutMs));
    QProcess second;
    // A second watcher for the same user must exit by itself with code 0 while the first keeps
    // running.
    startAsUser(second, {saverPath(), "--idle-watch"}, userEnvironment());
    ASSERT_TRUE(second.waitForFinished(kEndTimeoutMs)) << "a second watcher kept running";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(watcher.state(), QProcess::Running);

    QString uninstaller;
    // Searches the installed tree for unins000; if there are several matches, the last one is
    // used.
    for (QDirIterator it(home + "/.local/share/lumarq", {"unins000"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        uninstaller = it.next();
    ASSERT_FALSE(uninstaller.isEmpty());
    runAsUser({uninstaller, "/VERYSILENT"});
    ASSERT_EQ(lastExitCode, 0);
    EXPECT_TRUE(autostartEntry().isEmpty()) << "the autostart entry stayed";
    // Removing the saver must also end the running watcher, leaving no saver process behind.
    EXPECT_TRUE(watcher.waitForFinished(kEndTimeoutMs)) << "the watcher outlived its saver";
    EXPECT_TRUE(saverProcesses().isEmpty());
}

TEST_F(WaylandDesktop, InAnX11SessionTheWatcherEndsAtOnce)
{
    // Without WAYLAND_DISPLAY and with the session type x11, the watcher must exit with 0 at once.
    // No watcher was started from the autostart entry here, so no saver process is expected.
    QProcessEnvironment x11 = userEnvironment();
    x11.remove("WAYLAND_DISPLAY");
    x11.insert("XDG_SESSION_TYPE", "x11");
    QProcess run;
    startAsUser(run, {saverPath(), "--idle-watch"}, x11);
    ASSERT_TRUE(run.waitForFinished(kEndTimeoutMs));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_TRUE(saverProcesses().isEmpty());
}
