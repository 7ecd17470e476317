#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the event loop, so that a process a
// screen-saver manager stops ends through its ordinary shutdown (windows closed, music stopped,
// temporary files removed) instead of dying half-way. The signal handler only writes one byte
// into a pipe; the loop reads it. One watch at a time; the default dispositions come back when
// it goes.
namespace platform {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    bool active() const { return notifier_ != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readPipe();

    int pipe_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
