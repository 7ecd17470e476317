/*
 * Builds the file dialogs from a FileDialogRequest. Each choose function fills a request, and
 * run() either hands it to the handler set by tests or shows a modal Qt dialog and returns the
 * chosen paths. The single-file functions take the first path, and value(0) gives an empty string
 * on cancel. qtFilters converts pipe-separated filter strings into Qt's filter form.
 */
#include "platform/Dialogs.h"

#include <QFileDialog>

namespace platform {

namespace {

// A function-local static exists on first use, whatever the order of static initialisation.
FileDialogHandler& handler()
{
    static FileDialogHandler h;
    return h;
}

QStringList run(QWidget* parent, const FileDialogRequest& request)
{
    if (handler())
        return handler()(request);

    QFileDialog dialog(parent, request.title);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true); // skinned, and its masks ignore letter case
    dialog.setNameFilters(request.filters);
    // A start folder also limits the choice to one existing file, and the Open case below keeps
    // that mode.
    if (!request.folder.isEmpty()) {
        dialog.setDirectory(request.folder);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    switch (request.kind) {
    case FileDialogRequest::Kind::Open:
        // Without a folder, an Open dialog accepts any name, even one that does not exist.
        if (request.folder.isEmpty())
            dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileDialogRequest::Kind::OpenMany:
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileDialogRequest::Kind::Save:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Saving never asks before overwriting an existing file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setDefaultSuffix(request.defaultSuffix);
        break;
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace

void setFileDialogHandler(FileDialogHandler h) { handler() = std::move(h); }

QString chooseFileToOpen(QWidget* parent, const QString& title, const QStringList& filters)
{
    return run(parent, {FileDialogRequest::Kind::Open, title, filters, {}}).value(0);
}

QString chooseExistingFileIn(QWidget* parent, const QString& title, const QStringList& filters, const QString& folder)
{
    // The empty braces fill defaultSuffix, so the folder lands in the fifth member.
    return run(parent, {FileDialogRequest::Kind::Open, title, filters, {}, folder}).value(0);
}

QStringList chooseFilesToOpen(QWidget* parent, const QString& title, const QStringList& filters)
{
    return run(parent, {FileDialogRequest::Kind::OpenMany, title, filters, {}});
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QStringList& filters,
                         const QString& defaultSuffix)
{
    return run(parent, {FileDialogRequest::Kind::Save, title, filters, defaultSuffix}).value(0);
}

QStringList qtFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts go in pairs of description and masks, and a trailing unpaired part is dropped.
    // Example: "Pictures|*.jpg;*.png" gives "Pictures (*.jpg *.png)", and a description already
    // ending in that suffix is kept as it is.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString masks = parts[i + 1];
        masks.replace(u';', u' ');
        const QString suffix = QStringLiteral("(") + masks.trimmed() + QStringLiteral(")");
        filters << (description.endsWith(suffix) ? description : description + u' ' + suffix);
    }
    return filters;
}

} // namespace platform
