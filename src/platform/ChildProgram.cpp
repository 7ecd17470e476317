/*
 * Wraps a QProcess for a helper program. start() clears the error state and the buffers and waits
 * for the program to come up; readOutput() cuts its standard output into lines emitted one by one;
 * standard error is kept as a bounded tail for messages; end() asks it to stop, then forces it.
 * The destructor disconnects first so that no signal reaches this object while it is being
 * destroyed.
 */
#include "platform/ChildProgram.h"

#include <QProcess>

#include <csignal>
#include <sys/prctl.h>

namespace platform {

namespace {
// Older standard-error text is dropped from the front past this many characters.
constexpr int kErrorOutputKept = 2000;
constexpr int kEndGraceMs = 1000;
}

ChildProgram::ChildProgram(QObject* parent) : QObject(parent), process_(new QProcess(this))
{
    connect(process_, &QProcess::readyReadStandardOutput, this, &ChildProgram::readOutput);
    connect(process_, &QProcess::readyReadStandardError, this, [this] {
        errorOutput_ += QString::fromLocal8Bit(process_->readAllStandardError());
        errorOutput_ = errorOutput_.right(kErrorOutputKept);
    });
    connect(process_, &QProcess::finished, this, [this] { emit ended(); });
}

ChildProgram::~ChildProgram()
{
    process_->disconnect(this);
    if (running())
        end();
}

bool ChildProgram::start(const QString& program, const QStringList& arguments, const QString& workingFolder)
{
    error_.clear();
    errorOutput_.clear();
    pendingOutput_.clear();
    process_->setProgram(program);
    process_->setArguments(arguments);
    process_->setWorkingDirectory(workingFolder);
    // Ended with this process however it ends, even by a signal that gives it no time to end its children.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    process_->start();
    if (!process_->waitForStarted()) {
        error_ = process_->errorString();
        return false;
    }
    return true;
}

bool ChildProgram::running() const { return process_->state() != QProcess::NotRunning; }

qint64 ChildProgram::processId() const { return process_->processId(); }

void ChildProgram::writeLine(const QByteArray& line)
{
    if (running())
        process_->write(line + '\n');
}

void ChildProgram::end()
{
    process_->terminate();
    // After the polite request it waits up to a second, then kills and waits another second, so
    // end() can block for up to two seconds.
    if (!process_->waitForFinished(kEndGraceMs)) {
        process_->kill();
        process_->waitForFinished(kEndGraceMs);
    }
}

void ChildProgram::readOutput()
{
    pendingOutput_ += process_->readAllStandardOutput();
    qsizetype end = 0;
    // Example: pending "a\r\nb" emits "a" and keeps "b" until its line end arrives.
    while ((end = pendingOutput_.indexOf('\n')) >= 0) {
        QByteArray line = pendingOutput_.left(end);
        pendingOutput_.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        emit lineWritten(line);
    }
}

} // namespace platform
