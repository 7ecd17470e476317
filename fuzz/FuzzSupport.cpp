#include "FuzzSupport.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace fuzzsupport {

void startApplication(int* argc, char*** argv)
{
    static QGuiApplication* application = nullptr;
    if (application)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Decoders and players complain about damaged input on the console; a
    // fuzz run feeds them little else.
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.warning=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            qFatal("%s", qPrintable(message));
    });
    application = new QGuiApplication(*argc, *argv);
}

QString scratchFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

} // namespace fuzzsupport
