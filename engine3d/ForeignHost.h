#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QSize>
#include <QTimer>
#include <QWindow>

#include <optional>

// A window of another program that the engine draws into (a screen-saver manager's window),
// named by its X11 id. Qt reports such a window as 0x0, so its size comes from the X server;
// it is polled, and its structure events (resize, destruction) end the wait for the next poll.
class ForeignHost : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static constexpr int kPollMs = 250;

    // "--window-id ID" / "-window-id ID" on the command line, else XSCREENSAVER_WINDOW; ID in
    // decimal or 0x hex. Empty when neither names one; `problem` says why a given one is unusable.
    static std::optional<WId> named(const QStringList& arguments, const QString& managerVariable, QString* problem);

    explicit ForeignHost(WId id);
    ~ForeignHost() override;

    // Its size as the X server has it; empty when the window does not exist.
    std::optional<QSize> size() const;
    // The window as a parent for the engine's own.
    QWindow* window() const { return window_; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void resized(QSize size);
    void gone();

private:
    void watchStructure();
    void poll();

    WId id_;
    QWindow* window_;
    QSize lastSize_;
    QTimer pollTimer_;
};
