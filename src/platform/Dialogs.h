#pragma once

#include <functional>

#include <QString>
#include <QStringList>

class QWidget;

// File dialogs. Filters are in Qt's form, "Description (*.a *.b)"; qtFilters()
// turns the "Description|mask;mask|..." form into it. Tests answer the dialogs
// through a handler instead of a person.
namespace platform {

struct FileDialogRequest {
    enum class Kind { Open, OpenMany, Save };
    Kind kind = Kind::Open;
    QString title;  // empty: the system's default title
    QStringList filters;
    QString defaultSuffix;
    QString folder; // where the dialog starts; empty: where it last was
};

// Returns the chosen paths; an empty list means the dialog was cancelled.
using FileDialogHandler = std::function<QStringList(const FileDialogRequest&)>;
void setFileDialogHandler(FileDialogHandler handler); // empty handler: real dialogs

QString chooseFileToOpen(QWidget* parent, const QString& title, const QStringList& filters);
// An existing file, starting in `folder`.
QString chooseExistingFileIn(QWidget* parent, const QString& title, const QStringList& filters, const QString& folder);
QStringList chooseFilesToOpen(QWidget* parent, const QString& title, const QStringList& filters);
QString chooseFileToSave(QWidget* parent, const QString& title, const QStringList& filters,
                         const QString& defaultSuffix);

// "Lumarq project (*.lmq)|*.lmq" -> "Lumarq project (*.lmq)", in Qt's filter form.
QStringList qtFilters(const QString& filter);

} // namespace platform
