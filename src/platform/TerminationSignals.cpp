/*
 * A self-pipe bridge. The signal handler writes the signal number as one byte into a non-blocking
 * pipe, a QSocketNotifier on the read end wakes the event loop, and readPipe drains the pipe and
 * emits terminationRequested. The global writeEnd ties the handler to the one live watcher; a
 * second object finds it taken and stays inactive.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> WatchedSignals = {SIGTERM, SIGINT, SIGHUP};

// Set only while a watcher owns the pipe; the handler checks it, so a signal before setup or after
// teardown writes nothing.
volatile sig_atomic_t writeEnd = -1;

void onSignal(int signalNumber)
{
    // write may change errno, and the interrupted code must find it unchanged.
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (writeEnd >= 0 && ::write(writeEnd, &byte, 1) < 0) {
        // a full pipe already holds a request; nothing else can be done here
    }
    errno = savedErrno;
}

void setDisposition(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : WatchedSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent)
{
    // O_NONBLOCK keeps the handler from blocking on a full pipe and lets readPipe's loop end once
    // the pipe is empty.
    if (writeEnd >= 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    writeEnd = pipe_[1];
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    setDisposition(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!notifier_)
        return;
    // The default dispositions come back first, so that no handler runs against the pipe once it
    // is closed.
    setDisposition(SIG_DFL);
    writeEnd = -1;
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::readPipe()
{
    unsigned char bytes[16];
    ssize_t count = 0;
    int last = 0;
    // Drains everything queued, so several signals give one emission carrying the latest: SIGINT
    // then SIGTERM emits SIGTERM. With nothing read, last stays 0 and nothing is emitted.
    while ((count = ::read(pipe_[0], bytes, sizeof bytes)) > 0)
        last = bytes[count - 1];
    if (last != 0)
        emit terminationRequested(last);
}

} // namespace platform
