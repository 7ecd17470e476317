/*
 * Implements the handler guard: runHandler runs a body and turns any exception into a record in
 * two file-level variables, the last message and a count, instead of letting it leave the event.
 * fail() throws the Failure that this catches.
 */
#include "platform/HandlerGuard.h"

#include <cstdio>

namespace platform {

namespace {

QString lastError;
int errorCount = 0;

void discard(const char* name, const QString& what)
{
    lastError = QString::fromLatin1(name) + QStringLiteral(": ") + what;
    ++errorCount;
    if (qEnvironmentVariableIntValue("LUMARQ_DEBUG") == 1)
        std::fprintf(stderr, "lumarq: discarded error in %s\n", qPrintable(lastError));
}

} // namespace

void fail(const QString& what) { throw Failure(what); }

bool runHandler(const char* name, const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        discard(name, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        discard(name, QStringLiteral("unknown error"));
    }
    return false;
}

QString lastDiscardedError() { return lastError; }
int discardedErrorCount() { return errorCount; }

} // namespace platform
