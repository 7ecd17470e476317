#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>
#include <QWindow>

#include <optional>

#include "platform/x11/HostWindowWatcher.h"

// A window of another program that the engine draws into (a screen-saver manager's window),
// named by its X11 id; its size, resizing and end are watched by a platform::HostWindowWatcher.
class ForeignHost : public QObject {
    Q_OBJECT
public:
    // "--window-id ID" / "-window-id ID" on the command line, else XSCREENSAVER_WINDOW; ID in
    // decimal or 0x hex. Empty when neither names one; `problem` says why a given one is unusable.
    static std::optional<WId> named(const QStringList& arguments, const QString& managerVariable, QString* problem);

    explicit ForeignHost(WId id);
    ~ForeignHost() override;

    // Its size as the X server has it; empty when the window does not exist.
    std::optional<QSize> size() const { return watcher_.currentSize(); }
    // The window as a parent for the engine's own.
    QWindow* window() const { return window_; }

signals:
    void resized(QSize size);
    void gone();

private:
    QWindow* window_;
    platform::HostWindowWatcher watcher_;
};
