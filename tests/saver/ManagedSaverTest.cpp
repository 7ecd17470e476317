// The installed saver under screen-saver managers, seen from outside through the X server:
// run with "--root" in a window the manager names in XSCREENSAVER_WINDOW (ended by a signal or by
// that window going), and under Debian's xscreensaver itself, registered by our installer and run
// as an ordinary user, with and without its lock.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "InstalledRun.h"
#include "Published3DSaver.h"
#include "PublishedSaver.h"
#include "UserProcesses.h"
#include "X11Probe.h"
#include "support/EventWait.h"

namespace {

constexpr int kStartTimeoutMs = 20000;
constexpr int kEndTimeoutMs = 10000;
constexpr std::uint32_t kSpaceKey = 0x0020;

bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Every running process whose program is `executable`.
QList<qint64> processesOf(const QString& executable)
{
    QList<qint64> found;
    const QString target = QFileInfo(executable).canonicalFilePath();
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (isPid && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() == target)
            found << pid;
    }
    return found;
}

// The slide-show saver, published once for all cases of the test program.
class PublishedOnce : public ::testing::Test {
protected:
    static const PublishedSaverPackage& published() { return publishedOnce<publishSaver>(); }

    static QString installer() { return installerPath(published().dir.file("output"), kTitle); }
    static QString publishProblem() { return published().problem; }
};

// The saver as xscreensaver, xfce4-screensaver and mate-screensaver start it: "--root", the window in
// the environment. The test stands in for the manager.
class ManagerWindow : public PublishedOnce {
protected:
    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs an X server";
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(probe->problem().isEmpty()) << probe->problem().toStdString();
        installFresh(published(), kTitle, folders);
    }

    void TearDown() override { endSaverProcess(saver, HasFailure()); }

    QString saverPath() const { return folders.system() + '/' + kTitle + QStringLiteral(".scr"); }

    // Starts the saver in a new window of the "manager" and waits for its first slide there.
    void startInManagerWindow()
    {
        window = probe->createWindow(area, qRgb(255, 0, 255));
        QProcessEnvironment environment = saverEnvironment(folders, folders.home());
        environment.insert("XSCREENSAVER_WINDOW", QStringLiteral("0x%1").arg(window, 0, 16));
        saver.setProcessEnvironment(environment);
        saver.setProcessChannelMode(QProcess::MergedChannels);
        saver.start(saverPath(), {"--root"});
        ASSERT_TRUE(saver.waitForStarted());
        std::optional<int> shown;
        waitFor([&] {
            shown = slideShownBy(probe->colours(window, samplePoints(QRect(QPoint(0, 0), area.size()))));
            return shown.has_value() || saver.state() == QProcess::NotRunning;
        }, kStartTimeoutMs);
        ASSERT_TRUE(shown) << "no slide in the manager's window";
        for (const X11Probe::TopLevel& w : probe->topLevelsOf(saver.processId()))
            EXPECT_FALSE(w.viewable) << "a window of its own: " << w.name.toStdString();
    }

    const QRect area{100, 80, 640, 400};
    std::unique_ptr<X11Probe> probe;
    InstallFolders folders;
    std::uint32_t window = 0;
    QProcess saver;
};

// Input belongs to the manager, which ends the saver with SIGTERM: the saver then ends as if
// closed, with exit code 0, leaving no process.
TEST_F(ManagerWindow, InputLeavesItToTheManagerAndSigtermEndsItCleanly)
{
    startInManagerWindow();
    probe->movePointer(area.center());
    probe->movePointer(area.center() + QPoint(60, 40));
    ASSERT_TRUE(probe->pressKey(kSpaceKey));
    EXPECT_FALSE(saver.waitForFinished(1000)) << "input ended the saver";

    ::kill(pid_t(saver.processId()), SIGTERM);
    ASSERT_TRUE(saver.waitForFinished(kEndTimeoutMs)) << "still running after SIGTERM";
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(saver.exitCode(), 0);
    EXPECT_TRUE(processesOf(saverPath()).isEmpty());
    probe->destroyWindow(window);
}

// A manager that simply destroys its window ends the saver at once, not at a later poll.
TEST_F(ManagerWindow, EndsAtOnceWhenTheWindowGoes)
{
    startInManagerWindow();
    probe->destroyWindow(window);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(saver.waitForFinished(kEndTimeoutMs));
    EXPECT_LT(clock.elapsed(), 200) << "the saver took its time to notice";
    EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
}

// Debian's xscreensaver, run as an ordinary user (it refuses root) with the registration our
// installer wrote for that user.
class XScreenSaver : public PublishedOnce {
protected:
    static constexpr const char* User = "lumarq-saver-test";

    void SetUp() override
    {
        if (!onX11())
            GTEST_SKIP() << "needs an X server";
        if (::geteuid() != 0)
            GTEST_SKIP() << "runs xscreensaver as a user of its own, which only root can make and switch to";
        ASSERT_FALSE(QStandardPaths::findExecutable("xscreensaver").isEmpty()) << "xscreensaver is not installed";
        ASSERT_TRUE(publishFailure().isEmpty()) << publishFailure().toStdString();
        probe = std::make_unique<X11Probe>();
        ASSERT_TRUE(probe->problem().isEmpty()) << probe->problem().toStdString();
        makeHome();
        ASSERT_FALSE(HasFatalFailure());
        startSessionBus();
        ASSERT_FALSE(HasFatalFailure());

        const QByteArray installed = runAsUser({home + "/setup.run", "/VERYSILENT"});
        ASSERT_EQ(lastExitCode, 0) << installed.toStdString();
        ASSERT_NE(TempDir::read(settingsFile()), settingsBefore) << "no entry added to ~/.xscreensaver";
        ASSERT_TRUE(QFileInfo(saverPath()).isExecutable());

        daemon.setProcessEnvironment(userEnvironment());
        daemon.setWorkingDirectory(home);
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        daemon.start("runuser", {"-u", User, "--", "xscreensaver", "--no-splash", "--verbose"});
        ASSERT_TRUE(daemon.waitForStarted());
        ASSERT_TRUE(waitFor([&] { runAsUser({"xscreensaver-command", "--time"}); return lastExitCode == 0; }, kStartTimeoutMs))
            << "xscreensaver does not answer";
    }

    void TearDown() override
    {
        if (uid == 0)
            return; // no test user made: nothing of ours runs
        // Everything the test user runs was started here: end it by its process ids.
        for (int round = 0; round < 2; ++round) {
            for (const qint64 pid : processesOfUser())
                ::kill(pid_t(pid), round == 0 ? SIGTERM : SIGKILL);
            waitFor([&] { return processesOfUser().isEmpty(); }, 3000);
        }
        daemon.waitForFinished(3000);
        bus.waitForFinished(3000);
        if (HasFailure())
            std::cerr << "xscreensaver output:\n" << daemon.readAll().toStdString() << "\n";
    }

    void makeHome()
    {
        ASSERT_EQ(::chmod(QFile::encodeName(scratch.path()).constData(), 0755), 0);
        home = scratch.file("home");
        ASSERT_TRUE(QDir().mkpath(home));
        if (!::getpwnam(User)) {
            ASSERT_EQ(QProcess::execute("useradd", {"--system", "--no-create-home", "--home-dir", home,
                                                    "--shell", "/usr/sbin/nologin", User}), 0);
        } else {
            ASSERT_EQ(QProcess::execute("usermod", {"--home", home, User}), 0);
        }
        const passwd* user = ::getpwnam(User);
        ASSERT_NE(user, nullptr);
        ASSERT_NE(user->pw_uid, 0u) << User << " must not be root";
        uid = user->pw_uid;
        // The user's own settings: other display modes, odd titles among them, ours chosen once added.
        settingsBefore = "# XScreenSaver Preferences File\n"
                         "timeout:\t0:30:00\n"
                         "lock:\t\tFalse\n"
                         "fade:\t\tFalse\n"
                         "unfade:\t\tFalse\n"
                         "splash:\t\tFalse\n"
                         "mode:\t\tone\n"
                         "selected:\t2\n"
                         "\n"
                         "programs:\t\t\t\t\t\t\t\t      \\\n"
                         "-\t\t\t\tdeco --root\t\t\t\t    \\n\\\n"
                         "-  \"Ann's \\\"Quoted\\\" Show\"  'abstractile' --root  \\n\\\n"
                         "\n";
        scratch.write("home/.xscreensaver", settingsBefore);
        ASSERT_TRUE(QFile::copy(saverInstaller(), home + "/setup.run"));
        const QString authority = qEnvironmentVariable("XAUTHORITY");
        if (!authority.isEmpty()) {
            ASSERT_TRUE(QFile::copy(authority, home + "/.Xauthority"));
        }
        ASSERT_TRUE(QDir().mkpath(home + "/runtime"));
        ASSERT_TRUE(QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        ASSERT_EQ(QProcess::execute("chown", {"-R", QStringLiteral("%1:").arg(User), home}), 0);
    }

    // The user's own D-Bus session, as a login session has it, so that nothing starts one on
    // its own (dbus-launch, where installed, would leave one running with its files in /tmp).
    // It is one of the user's processes, ended with them.
    void startSessionBus()
    {
        bus.setProcessEnvironment(userEnvironment());
        bus.setWorkingDirectory(home);
        bus.setProcessChannelMode(QProcess::MergedChannels);
        bus.start("runuser", {"-u", User, "--", "dbus-daemon", "--session", "--nofork", "--nopidfile",
                              "--address=" + busAddress()});
        ASSERT_TRUE(bus.waitForStarted()) << "dbus-daemon is not installed";
        ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(busSocket()) || bus.state() == QProcess::NotRunning; }, kStartTimeoutMs));
        ASSERT_EQ(bus.state(), QProcess::Running) << bus.readAll().toStdString();
    }
    QString busSocket() const { return home + "/runtime/bus"; }
    QString busAddress() const { return "unix:path=" + busSocket(); }

    QProcessEnvironment userEnvironment() const
    {
        QProcessEnvironment environment;
        environment.insert("HOME", home);
        environment.insert("USER", User);
        environment.insert("LOGNAME", User);
        environment.insert("PATH", "/usr/local/bin:/usr/bin:/bin");
        environment.insert("DISPLAY", qEnvironmentVariable("DISPLAY"));
        if (QFile::exists(home + "/.Xauthority"))
            environment.insert("XAUTHORITY", home + "/.Xauthority");
        environment.insert("XDG_RUNTIME_DIR", home + "/runtime"); // as a login session has it
        environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress());
        return environment;
    }

    QByteArray runAsUser(const QStringList& command)
    {
        QProcess process;
        process.setProcessEnvironment(userEnvironment());
        process.setWorkingDirectory(home);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start("runuser", QStringList{"-u", User, "--"} + command);
        lastExitCode = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return process.readAll();
    }

    QList<qint64> processesOfUser() const { return ::processesOfUser(uid); }

    // Files of the test user in the shared temporary folder.
    QStringList temporaryFiles() const
    {
        QStringList found;
        QDirIterator it("/tmp", QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat info {};
            if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid == uid)
                found << path;
        }
        return found;
    }

    QString settingsFile() const { return home + "/.xscreensaver"; }
    // The saver this fixture installs; the slide show unless a subclass says otherwise.
    virtual QString saverTitle() const { return kTitle; }
    virtual QString saverInstaller() const { return installer(); }
    virtual QString publishFailure() const { return publishProblem(); }

    QString saverPath() const { return home + "/.local/share/lumarq/system/" + saverTitle() + ".scr"; }
    QRect screen() const { return QRect(QPoint(0, 0), probe->screenSize()); }

    std::optional<int> waitForSlideOnScreen(const QRect& area)
    {
        std::optional<int> shown;
        waitFor([&] {
            shown = slideShownBy(probe->colours(probe->root(), samplePoints(area)));
            return shown.has_value();
        }, kStartTimeoutMs);
        return shown;
    }

    // The saver runs (as the user, inside xscreensaver's window) and shows a slide over the screen.
    void expectSaverPlaying()
    {
        ASSERT_TRUE(waitFor([&] { return !processesOf(saverPath()).isEmpty(); }, kStartTimeoutMs)) << "xscreensaver did not start the saver";
        ASSERT_TRUE(waitForSlideOnScreen(screen())) << "no slide fills the screen";
        // xscreensaver marks its own window with the pid of the program it runs in it.
        for (const qint64 pid : processesOf(saverPath())) {
            for (const X11Probe::TopLevel& w : probe->topLevelsOf(pid))
                EXPECT_TRUE(!w.viewable || w.name == QLatin1String("XScreenSaver"))
                    << "the saver shows a window of its own: " << w.name.toStdString();
        }
    }

    // xscreensaver's dialog comes up on a key once it has taken the keyboard: a person presses
    // again until it shows.
    void pressKeysUntil(const std::function<bool()>& shown)
    {
        QElapsedTimer clock;
        clock.start();
        while (!shown() && clock.elapsed() < kStartTimeoutMs) {
            if (!probe->pressKey(kSpaceKey))
                return;
            waitFor(shown, 2000);
        }
    }

    TempDir scratch;
    QString home;
    uid_t uid = 0;
    QByteArray settingsBefore;
    std::unique_ptr<X11Probe> probe;
    QProcess bus;
    QProcess daemon;
    int lastExitCode = -1;
};

// Activated and deactivated again and again: each time the slides show in xscreensaver's
// window and the saver is gone afterwards, with nothing left in the temporary folder. The
// uninstaller then gives back the settings file as it was.
TEST_F(XScreenSaver, PlaysInItsWindowEndsOnDeactivationAndLeavesNothing)
{
    const QStringList temporaryBefore = temporaryFiles();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        runAsUser({"xscreensaver-command", "--activate"});
        ASSERT_EQ(lastExitCode, 0);
        expectSaverPlaying();
        ASSERT_FALSE(HasFatalFailure());

        runAsUser({"xscreensaver-command", "--deactivate"});
        ASSERT_EQ(lastExitCode, 0);
        EXPECT_TRUE(waitFor([&] { return processesOf(saverPath()).isEmpty(); }, kEndTimeoutMs)) << "the saver is still running";
    }
    EXPECT_EQ(temporaryFiles(), temporaryBefore);

    runAsUser({home + "/.local/share/lumarq/programs/" + kTitle + "/unins000", "/VERYSILENT"});
    EXPECT_EQ(lastExitCode, 0);
    EXPECT_EQ(TempDir::read(settingsFile()), settingsBefore);
}

// Locked, the show plays under the lock: a key brings xscreensaver's unlock dialog over it. The
// user cannot unlock here, so xscreensaver is stopped, and the saver goes with it.
TEST_F(XScreenSaver, LockDialogShowsOverTheShow)
{
    runAsUser({"xscreensaver-command", "--lock"});
    ASSERT_EQ(lastExitCode, 0);
    expectSaverPlaying();
    ASSERT_FALSE(HasFatalFailure());

    const QPoint centre = screen().center();
    const QRect corner(0, 0, screen().width() / 8, screen().height() / 8);
    const auto dialogOverShow = [&] {
        return !slideShownBy(probe->colours(probe->root(), {centre})) &&
               slideShownBy(probe->colours(probe->root(), samplePoints(corner)));
    };
    pressKeysUntil(dialogOverShow);
    EXPECT_TRUE(dialogOverShow()) << "no dialog in the middle of the show";
    EXPECT_FALSE(processesOf(saverPath()).isEmpty()) << "the saver ended under the lock";

    ::kill(pid_t(daemon.processId()), SIGTERM);
    for (const qint64 pid : processesOfUser())
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath().endsWith("/xscreensaver"))
            ::kill(pid_t(pid), SIGTERM);
    EXPECT_TRUE(waitFor([&] { return processesOf(saverPath()).isEmpty(); }, kEndTimeoutMs)) << "the saver outlives xscreensaver";
}

// The installed 3D saver under xscreensaver: its engine draws in xscreensaver's window, one
// saver and one engine for each monitor, and they all go when xscreensaver ends the show.
class XScreenSaver3D : public XScreenSaver {
protected:
    static constexpr int kOurs = 3; // in the programs list, counted from 1, after the user's two
    static constexpr const char* kPassword = "lumarq3d";

    QString saverTitle() const override { return kTitle3D; }
    QString saverInstaller() const override { return installerPath(published3D().dir.file("output"), kTitle3D); }
    QString publishFailure() const override { return published3D().problem; }

    static const PublishedSaverPackage& published3D() { return publishedOnce<publish3DSaver>(); }

    QString enginePath() const { return QFileInfo(saverPath()).absolutePath() + '/' + kTitle3D + "/3dcore"; }
    QList<qint64> ours() const { return processesOf(saverPath()) + processesOf(enginePath()); }

    // Whether `area` of the screen shows the scene: several colours, where xscreensaver's own
    // window alone is black.
    bool sceneShownIn(const QRect& area) const
    {
        QList<QPoint> points;
        for (int y = 1; y < 8; ++y)
            for (int x = 1; x < 8; ++x)
                points << area.topLeft() + QPoint(area.width() * x / 8, area.height() * y / 8);
        std::set<QRgb> seen;
        for (const QRgb c : probe->colours(probe->root(), points).value_or(QList<QRgb>()))
            seen.insert(c & 0xf0f0f0);
        return seen.size() >= 3;
    }

    // xscreensaver's windows, each holding the engine's "Started" window, by their left edge.
    std::map<int, X11Probe::TopLevel> managerWindowsWithTheScene() const
    {
        std::map<int, X11Probe::TopLevel> found;
        for (const X11Probe::TopLevel& top : probe->childrenOf(probe->root()))
            for (const X11Probe::TopLevel& inside : probe->childrenOf(top.id))
                if (top.viewable && inside.viewable && inside.name == QLatin1String("Started") &&
                    inside.geometry.size() == top.geometry.size())
                    found[top.geometry.x()] = top;
        return found;
    }

    // The scene plays in xscreensaver's window of each of `monitors`, and neither the savers nor
    // the engines show a window of their own.
    void expectSceneIn(const QList<QRect>& monitors)
    {
        ASSERT_TRUE(waitFor([&] { return ours().size() == 2 * monitors.size(); }, kStartTimeoutMs))
            << "not one saver and one engine for each monitor: " << ours().size() << " processes";
        std::map<int, X11Probe::TopLevel> windows;
        waitFor([&] { return (windows = managerWindowsWithTheScene()).size() == size_t(monitors.size()); }, kStartTimeoutMs);
        ASSERT_EQ(windows.size(), size_t(monitors.size())) << "the engines' windows are not in xscreensaver's";
        for (const QRect& monitor : monitors) {
            EXPECT_EQ(windows[monitor.x()].geometry, monitor);
            EXPECT_TRUE(waitFor([&] { return sceneShownIn(monitor); }, kStartTimeoutMs)) << "no scene at x " << monitor.x();
        }
        for (const qint64 pid : processesOf(enginePath()))
            for (const X11Probe::TopLevel& w : probe->topLevelsOf(pid))
                EXPECT_FALSE(w.viewable) << "the engine shows a window of its own: " << w.name.toStdString();
        for (const qint64 pid : processesOf(saverPath()))
            for (const X11Probe::TopLevel& w : probe->topLevelsOf(pid))
                EXPECT_TRUE(!w.viewable || w.name == QLatin1String("XScreenSaver"))
                    << "the saver shows a window of its own: " << w.name.toStdString();
    }

    void selectAndDeactivate(const QList<QRect>& monitors)
    {
        runAsUser({"xscreensaver-command", "--select", QString::number(kOurs)});
        ASSERT_EQ(lastExitCode, 0);
        expectSceneIn(monitors);
        ASSERT_FALSE(HasFatalFailure());
        runAsUser({"xscreensaver-command", "--deactivate"});
        ASSERT_EQ(lastExitCode, 0);
        EXPECT_TRUE(waitFor([&] { return ours().isEmpty(); }, kEndTimeoutMs)) << ours().size() << " processes left";
    }
};

TEST_F(XScreenSaver3D, SelectedTheSceneShowsInItsWindowAndDeactivationLeavesNoProcess)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        selectAndDeactivate({screen()});
        ASSERT_FALSE(HasFatalFailure());
    }
}

// Locked, a key brings the unlock dialog over the scene; the user's password ends the lock, the
// savers and the engines.
TEST_F(XScreenSaver3D, LockedTheUnlockDialogIsOnTopAndThePasswordEndsEverything)
{
    QProcess password;
    password.start("chpasswd");
    password.write(QByteArray(User) + ':' + kPassword + '\n');
    password.closeWriteChannel();
    ASSERT_TRUE(password.waitForFinished(10000) && password.exitCode() == 0) << password.readAllStandardError().toStdString();

    runAsUser({"xscreensaver-command", "--select", QString::number(kOurs)});
    ASSERT_EQ(lastExitCode, 0);
    expectSceneIn({screen()});
    ASSERT_FALSE(HasFatalFailure());
    runAsUser({"xscreensaver-command", "--lock"});
    ASSERT_EQ(lastExitCode, 0);

    // Above xscreensaver's window with the scene: a smaller mapped window over the screen's middle.
    const auto dialogOnTop = [&] {
        bool aboveScene = false;
        for (const X11Probe::TopLevel& top : probe->childrenOf(probe->root())) {
            if (!top.viewable)
                continue;
            bool holdsScene = false;
            for (const X11Probe::TopLevel& inside : probe->childrenOf(top.id))
                holdsScene = holdsScene || inside.name == QLatin1String("Started");
            if (holdsScene)
                aboveScene = true;
            else if (aboveScene && top.geometry.width() < screen().width() && top.geometry.intersects(screen()))
                return true;
        }
        return false;
    };
    pressKeysUntil(dialogOnTop);
    ASSERT_TRUE(dialogOnTop()) << "no dialog over the scene";
    EXPECT_EQ(ours().size(), 2) << "the show ended under the lock";

    QThread::msleep(500);
    for (const char letter : QByteArray(kPassword))
        ASSERT_TRUE(probe->pressKey(std::uint32_t(letter)));
    ASSERT_TRUE(probe->pressKey(0xff0d)); // Return
    EXPECT_TRUE(waitFor([&] { return ours().isEmpty(); }, kEndTimeoutMs)) << ours().size() << " processes left";
}

// The screen split into two RandR monitors, as a desktop spanning two displays has it: xscreensaver
// runs one saver in a window of each, and each saver's engine draws in its own.
class XScreenSaver3DTwoMonitors : public XScreenSaver3D {
protected:
    void SetUp() override
    {
        if (!onX11() || ::geteuid() != 0)
            return XScreenSaver3D::SetUp(); // skips
        const QSize size = X11Probe().screenSize();
        left = QRect(0, 0, size.width() / 2, size.height());
        right = QRect(left.width(), 0, size.width() - left.width(), size.height());
        ASSERT_TRUE(setMonitor({"--setmonitor", "LumarqLeft", geometry(left), "screen"}));
        ASSERT_TRUE(setMonitor({"--setmonitor", "LumarqRight", geometry(right), "none"}));
        XScreenSaver3D::SetUp();
    }

    void TearDown() override
    {
        XScreenSaver3D::TearDown();
        if (!left.isEmpty()) {
            setMonitor({"--delmonitor", "LumarqRight"});
            setMonitor({"--delmonitor", "LumarqLeft"});
        }
    }

    static QString geometry(const QRect& r)
    {
        return QStringLiteral("%1/300x%2/300+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
    }
    static bool setMonitor(const QStringList& arguments) { return QProcess::execute("xrandr", arguments) == 0; }

    QRect left, right;
};

TEST_F(XScreenSaver3DTwoMonitors, EachMonitorShowsTheSceneInItsOwnWindowAndDeactivationLeavesNoProcess)
{
    selectAndDeactivate({left, right});
}

} // namespace
