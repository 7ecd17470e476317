#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <qwindowdefs.h>

#include <optional>

namespace platform {

// Watches a window of another program, named by its X11 id, for the one drawing into it: its
// size, changes of that size, and its end. The size always comes from the X server: Qt knows
// nothing about the layout of a foreign window and reports it as 0x0.
//
// On X11 the window is polled; sizeChanged() is emitted when a poll finds a new size, and
// gone() once when the window has disappeared (at the first poll if it never existed). The
// X server also reports the window's resizing and destruction, which end the wait for the next
// poll. Away from X11 (the offscreen platform, for example) no window exists and nothing is
// polled.
class HostWindowWatcher : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static constexpr int pollIntervalMs = 250;

    explicit HostWindowWatcher(WId id, QObject* parent = nullptr);
    ~HostWindowWatcher() override;

    WId id() const { return id_; }

    // Asks the X server now; empty away from X11 and for ids that name no window.
    std::optional<QSize> currentSize() const;

    // The size last reported, or read when watching began, or taken by takeAsKnown().
    QSize knownSize() const { return knownSize_; }

    // For a caller that has followed `size` already: a poll reports only a size other than it.
    void takeAsKnown(QSize size) { knownSize_ = size; }

    // True on X11 until gone() is emitted.
    bool watching() const { return pollTimer_.isActive(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void sizeChanged(QSize size);
    void gone();

private:
    void selectStructureEvents();
    void poll();

    WId id_;
    QSize knownSize_;
    QTimer pollTimer_;
};

} // namespace platform
