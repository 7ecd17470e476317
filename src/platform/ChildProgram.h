#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace platform {

// A program the saver runs beside itself, started directly with an argument list (never
// through a shell), in a working folder of its own. Lines it writes on standard output arrive
// as signals; lines can be written to its standard input. A program still running when this
// object ends is ended with it, and so it is when this process dies.
class ChildProgram : public QObject {
    Q_OBJECT
public:
    explicit ChildProgram(QObject* parent = nullptr);
    ~ChildProgram() override;

    // False, with the reason in error(), when the program could not be started.
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder);
    bool running() const;
    qint64 processId() const;
    QString error() const { return error_; }
    // The last lines it wrote on standard error, for a message about its failure.
    QString errorOutput() const { return errorOutput_.trimmed(); }

    void writeLine(const QByteArray& line);
    void end(); // asks it to end, and ends it when it does not within a second

signals:
    void lineWritten(const QByteArray& line); // one line of its standard output, without the line end
    void ended();

private:
    void readOutput();

    QProcess* process_;
    QString error_;
    QString errorOutput_;
    QByteArray pendingOutput_;
};

} // namespace platform
