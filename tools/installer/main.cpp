// The self-installing program: run from an installer file it installs the payload appended to
// it; run as unins000 it removes what that installation wrote.
//   /SILENT      only a progress window
//   /VERYSILENT  no window at all
//   --image=FILE the installer file itself, when this program was unpacked from it and runs from
//                elsewhere (the file's shell part does that)
// Exit code 0 only on success.

#include "Installation.h"
#include "InstallerWindow.h"
#include "Uninstallation.h"
#include "setupcommon/Trailer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {

enum class Presentation { Wizard, ProgressOnly, Nothing };

Presentation presentationFrom(int argc, char** argv)
{
    Presentation presentation = Presentation::Wizard;
    for (int i = 1; i < argc; ++i) {
        if (qstricmp(argv[i], "/VERYSILENT") == 0 || qstricmp(argv[i], "-VERYSILENT") == 0)
            presentation = Presentation::Nothing;
        else if ((qstricmp(argv[i], "/SILENT") == 0 || qstricmp(argv[i], "-SILENT") == 0) && presentation == Presentation::Wizard)
            presentation = Presentation::ProgressOnly;
    }
    return presentation;
}

int fail(Presentation presentation, const QString& message)
{
    QTextStream(stderr) << "setup: error: " << message << '\n';
    if (presentation != Presentation::Nothing)
        QMessageBox::critical(nullptr, "Setup", message);
    return 1;
}

int runInstaller(Presentation presentation, const QString& self)
{
    Installation installation(self);
    QString error;
    if (!installation.prepare(error))
        return fail(presentation, error);
    const auto warn = [&] {
        for (const QString& warning : installation.warnings())
            QTextStream(stderr) << "setup: warning: " << warning << '\n';
    };
    if (presentation == Presentation::Nothing) {
        const bool installed = installation.install([](int) {}, error);
        warn();
        return installed ? 0 : fail(presentation, error);
    }

    InstallerWindow window(installation, presentation == Presentation::ProgressOnly);
    const bool installed = window.run(error);
    warn();
    if (installed)
        return 0;
    return error.isEmpty() ? 1 : fail(presentation, error); // closed without installing: nothing to report
}

int runUninstaller(Presentation presentation, const QString& self)
{
    Uninstallation uninstallation(self);
    QString error;
    if (!uninstallation.load(error))
        return fail(presentation, error);
    if (presentation == Presentation::Wizard
        && QMessageBox::question(nullptr, "Uninstall", QString("Remove %1 from this computer?").arg(uninstallation.title()))
            != QMessageBox::Yes)
        return 1;
    if (!uninstallation.run(error))
        return fail(presentation, error);
    if (presentation == Presentation::Wizard)
        QMessageBox::information(nullptr, "Uninstall", QString("%1 was removed from this computer.").arg(uninstallation.title()));
    return 0;
}

// The file that carries the payload and the trailer.
QString imagePath(int argc, char** argv)
{
    const QByteArray option = "--image=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option.constData(), size_t(option.size())) == 0)
            return QString::fromLocal8Bit(argv[i] + option.size());
    }
    return QCoreApplication::applicationFilePath();
}

} // namespace

int main(int argc, char** argv)
{
    const Presentation presentation = presentationFrom(argc, argv);
    // Without any window there is no need for a presentation server.
    std::unique_ptr<QCoreApplication> app = presentation == Presentation::Nothing
        ? std::make_unique<QCoreApplication>(argc, argv)
        : std::make_unique<QApplication>(argc, argv);
    const QString self = imagePath(argc, argv);
    setup::Trailer trailer;
    QString error;
    if (!setup::Trailer::readFromFile(self, trailer, error))
        return fail(presentation, error);
    return trailer.kind == setup::ImageKind::Uninstaller ? runUninstaller(presentation, self) : runInstaller(presentation, self);
}
