#include "app/IdleWatchRun.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/wayland/IdleSource.h"
#include "platform/wayland/WaylandSaverSettings.h"
#include "saver/IdleWatcher.h"

namespace {

// How often the watcher looks whether its own saver is still installed: an uninstalled saver
// leaves no watcher behind.
constexpr int OwnProgramCheckMs = 2000;

void say(const QString& text) { std::fprintf(stderr, "lumarq --idle-watch: %s\n", qPrintable(text)); }

} // namespace

int runIdleWatch(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (!platform::isWaylandSession())
        return 0;
    platform::SingleInstance instance(QStringLiteral("lumarq-idle-watch"));
    if (!instance.isFirst())
        return 0;

    platform::IdleSourceResult idle = platform::connectIdleSource(platform::waylandIdleSeconds() * 1000);
    if (!idle.source) {
        say("this desktop tells no idle time: " + idle.error);
        return 1;
    }
    // The show is a native Wayland client, so Xwayland need not run; where Qt's Wayland platform
    // is missing, it shows through Xwayland rather than not at all.
    qputenv("QT_QPA_PLATFORM", "wayland;xcb");

    const QString own = QCoreApplication::applicationFilePath();
    IdleWatcher watcher(*idle.source, [own] { return screensaverToStart(platform::waylandSaver(), own); });
    QObject::connect(&watcher, &IdleWatcher::showFailed, [](const QString& program, const QString& reason) {
        say(QStringLiteral("cannot start %1: %2").arg(program, reason));
    });

    platform::TerminationSignals termination;
    QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, &application,
                     &QCoreApplication::quit);
    QObject::connect(idle.source.get(), &platform::IdleSource::lost, &application, &QCoreApplication::quit);
    QTimer ownProgramCheck;
    QObject::connect(&ownProgramCheck, &QTimer::timeout, &application, [&] {
        if (!QFileInfo::exists(own))
            QCoreApplication::quit();
    });
    ownProgramCheck.start(OwnProgramCheckMs);
    const int code = application.exec();
    watcher.endShow();
    return code;
}
