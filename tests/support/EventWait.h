#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// Lets the event loop run until `done` holds or `boundMs` have passed;
// returns whether `done` came true. The answer is the one that ended the wait: asking again
// could see a screen that has changed since.
inline bool waitFor(const std::function<bool()>& done, int boundMs)
{
    QElapsedTimer clock;
    clock.start();
    bool reached = done();
    if (reached)
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        reached = done();
        if (reached || clock.elapsed() >= boundMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return reached;
}

// Lets the event loop run for `ms` milliseconds.
inline void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
