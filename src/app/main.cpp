#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "app/IdleWatchRun.h"
#include "app/Program.h"
#include "platform/Skin.h"
#include "platform/TerminationSignals.h"

namespace {

// A command line that cannot be run is refused before any window (or display) is needed:
// a screen-saver manager may have started us on a locked screen.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

QString commandLineError(const QStringList& arguments)
{
    return dispatchCommandLine(arguments, isExistingProjectFile, qEnvironmentVariable("XSCREENSAVER_WINDOW"))
        .commandLineError;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    if (isIdleWatchCommandLine(arguments))
        return runIdleWatch(argc, argv);
    if (const QString error = commandLineError(arguments); !error.isEmpty()) {
        std::fprintf(stderr, "lumarq: %s\n", qPrintable(error));
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumarq"));
    platform::applySkin(application);
    // A manager ends a saver with SIGTERM: the run then ends as if its window had closed.
    platform::TerminationSignals termination;

    RunContext context;
    context.paths = currentStartupPaths();
    context.launch = dispatchCommandLine(application.arguments().mid(1), isExistingProjectFile,
                                         qEnvironmentVariable("XSCREENSAVER_WINDOW"));

    Program program(context);
    QObject::connect(&termination, &platform::TerminationSignals::terminationRequested, &application, [&] {
        if (QWidget* main = program.mainWindow())
            main->close();
        QApplication::quit();
    });
    program.start();

    // For documentation: LUMARQ_SCREENSHOT=file.png saves the main window as a picture and ends.
    const QString screenshot = qEnvironmentVariable("LUMARQ_SCREENSHOT");
    if (!screenshot.isEmpty() && program.mainWindow()) {
        QTimer::singleShot(300, &application, [&] {
            const bool saved = program.mainWindow()->grab().save(screenshot);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return application.exec();
}
