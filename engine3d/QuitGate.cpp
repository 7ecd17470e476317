/*
 * Ends the engine at once or, when asking first, writes the question on standard output and reads
 * the answer from standard input. The answer arrives through a socket notifier that is enabled
 * only while a question is out.
 */
#include "QuitGate.h"

#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

QuitGate::QuitGate(bool askFirst, QObject* parent) : QObject(parent), askFirst_(askFirst)
{
    if (!askFirst_)
        return;
    input_ = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    input_->setEnabled(false);
    connect(input_, &QSocketNotifier::activated, this, &QuitGate::readAnswer);
}

void QuitGate::request()
{
    if (!askFirst_) {
        emit quit();
        return;
    }
    if (waiting_)
        return;
    waiting_ = true;
    std::fputs(kRequest, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    input_->setEnabled(true);
    emit asking();
}

void QuitGate::readAnswer()
{
    char buffer[256];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
        // Nobody is left to answer; staying would cover the screen for good.
        input_->setEnabled(false);
        std::fputs("3dcore: standard input closed while asking to quit; ending\n", stderr);
        emit quit();
        return;
    }
    pending_.append(buffer, got);
    qsizetype end;
    // Only whole lines count, trimmed; a partial line waits in pending_ for the next read. Blank
    // lines are skipped, the first other line decides, and the rest of the buffer is dropped, so
    // with "\n quit \nno\n" the answer is quit.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QByteArray line = pending_.left(end).trimmed();
        pending_.remove(0, end + 1);
        if (!waiting_ || line.isEmpty())
            continue;
        waiting_ = false;
        input_->setEnabled(false);
        if (line == kConsent)
            emit quit();
        else
            emit refused();
        pending_.clear();
        return;
    }
}
