#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "platform/ChildProgram.h"

namespace platform {
class IdleSource;
}

// The screensaver of a Wayland desktop, where no screen-saver manager runs: when the session has
// been idle for the idle time, it starts the user's saver full screen ("/s"); when the user is
// back, it ends the show. One runs per user.
class IdleWatcher : public QObject {
    Q_OBJECT
public:
    // `screensaver` names, at each idle report, the program to start; empty starts nothing.
    IdleWatcher(platform::IdleSource& source, std::function<QString()> screensaver, QObject* parent = nullptr);

    bool showRunning() const { return show_.running(); }
    void endShow();

signals:
    void showStarted(const QString& program);
    void showFailed(const QString& program, const QString& reason);

private:
    void startShow();

    std::function<QString()> screensaver_;
    platform::ChildProgram show_;
};

// The program the watcher starts: the user's chosen saver while it is installed, else the
// watcher's own saver; empty when neither is installed any more.
QString screensaverToStart(const QString& chosen, const QString& own);
