#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <optional>

class QWindow;

namespace platform {

// A window of another program that the saver preview draws into, named by its native
// X11 id. The size always comes from the X server: Qt knows nothing about the layout of
// a foreign window and reports it as 0x0.
//
// On X11 the host is polled: an embedded widget follows its size, and hostGone() is
// emitted once when the host has disappeared (at the first poll if it never existed). The
// X server also reports the host's destruction, which ends the wait for the next poll.
// Away from X11 (the offscreen platform, for example) no host exists and nothing is polled.
class HostWindow : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 250;

    explicit HostWindow(WId id, QObject* parent = nullptr);
    ~HostWindow() override;

    WId id() const { return id_; }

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

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sizeChanged(QSize size);
    void hostGone();

private:
    std::optional<QSize> readSize() const;
    void watchDestruction();
    void poll();
    void fitWidget(QSize size);
    void reembed();

    WId id_;
    QWindow* host_ = nullptr;
    QPointer<QWidget> widget_;
    QSize lastSize_;
    QTimer pollTimer_;
};

} // namespace platform
