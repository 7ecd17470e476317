#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "app/Program.h"
#include "platform/Skin.h"
#include "platform/media/MediaBackend.h"

int main(int argc, char** argv)
{
    platform::selectMediaBackend();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumarq"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumarq"));
    platform::applySkin(application);

    RunContext context;
    context.paths = currentStartupPaths();
    context.launch = dispatchCommandLine(application.arguments().mid(1), isExistingProjectFile);

    Program program(context);
    program.start();

    // For documentation: LUMARQ_SCREENSHOT=file.png saves the main window as a picture and ends.
    const QString screenshot = qEnvironmentVariable("LUMARQ_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        QTimer::singleShot(300, &application, [&] {
            const bool saved = program.mainWindow()->grab().save(screenshot);
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return application.exec();
}
