#pragma once

#include <functional>
#include <stdexcept>

#include <QObject>
#include <QString>

// The program-wide error rule: an error raised inside a command handler stops
// that handler at the failing step; what it did before stays done, nothing is
// shown, and the program runs on. With LUMARQ_DEBUG=1 the discarded errors are
// printed to stderr.
namespace platform {

class Failure : public std::runtime_error {
public:
    explicit Failure(const QString& what) : std::runtime_error(what.toStdString()) {}
};

[[noreturn]] void fail(const QString& what);

// Runs `body` as the handler `name` of an event (a click, a timer, a change).
// Handlers that call one another call the methods directly, so an error stops
// the whole chain up to the event. Returns false when the handler was stopped.
bool runHandler(const char* name, const std::function<void()>& body);

// Connects `signal` of `sender` to the method `handler` of `receiver`, run as the handler `name`.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
void onSignal(Sender* sender, Signal signal, Receiver* receiver, const char* name, Handler handler)
{
    QObject::connect(sender, signal, receiver,
                     [receiver, name, handler] { runHandler(name, [&] { std::invoke(handler, receiver); }); });
}

// For tests: the last error the rule discarded, and how many so far.
QString lastDiscardedError();
int discardedErrorCount();

} // namespace platform
