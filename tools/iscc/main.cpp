// ISCC: compiles an installer script into one self-installing executable and, beside it, a
// Debian package of the same saver.
//   ISCC <script>
// On success it names the files it made and, on a line of its own, the systems the saver runs
// on ("Runs on Debian 12 and 13"), with exit code 0. On failure the reason (with file and line
// for script errors) goes to standard error and the exit code is 1.

#include "Compiler.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

QString stubPath()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + "/setup-stub.exe";
#else
    return QCoreApplication::applicationDirPath() + "/setup-stub";
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 1 || args[0].isEmpty()) {
        err << "usage: ISCC <script.iss>\n";
        return 1;
    }
    const QString scriptPath = QDir::cleanPath(QDir::current().absoluteFilePath(args[0]));
    setup::SetupScript script;
    setup::ScriptError error;
    if (!setup::parseScript(scriptPath, script, error)) {
        err << error.toString() << '\n';
        return 1;
    }
    const Compiler::Output output = Compiler(stubPath()).compile(script, error);
    if (output.installer.isEmpty()) {
        err << error.toString() << '\n';
        return 1;
    }
    out << "Successful compile: " << QDir::toNativeSeparators(output.installer) << '\n';
    out << output.runsOn << '\n';
    if (output.debianPackage.isEmpty())
        err << "warning: no Debian package: " << output.debianPackageProblem << '\n';
    else
        out << "Debian package: " << QDir::toNativeSeparators(output.debianPackage) << '\n';
    return 0;
}
