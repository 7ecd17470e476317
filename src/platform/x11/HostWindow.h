#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "platform/x11/HostWindowWatcher.h"

class QWindow;

namespace platform {

// A window of another program that the saver preview draws into, named by its native
// X11 id. Its size, resizing and end are watched by a HostWindowWatcher: an embedded widget
// follows its size, and hostGone() is emitted once when the host has disappeared (at the first
// poll if it never existed). Away from X11 no host exists and nothing is polled.
class HostWindow : public QObject {
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = HostWindowWatcher::pollIntervalMs;

    explicit HostWindow(WId id, QObject* parent = nullptr);
    ~HostWindow() override;

    WId id() const { return watcher_.id(); }

    // Asks the X server; false away from X11 and for ids that are no window.
    bool exists() const;

    // The host's current size as the X server has it; empty when the host does not exist.
    QSize size() const;

    // Makes `widget` a native window inside the host, at 0,0 with the host's size, and keeps
    // it at that size. The caller shows it. False when the host does not exist. A widget that
    // outlives this object is taken back out of the host, hidden. When Qt makes the widget a
    // new native window (as it does when a child first needs OpenGL, the web engine's view for
    // one), the new window goes into the host too.
    bool embed(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sizeChanged(QSize size);
    void hostGone();

private:
    void followSize(QSize size);
    void fitWidget(QSize size);
    void reembed();

    HostWindowWatcher watcher_;
    QWindow* host_ = nullptr;
    QPointer<QWidget> widget_;
};

} // namespace platform
