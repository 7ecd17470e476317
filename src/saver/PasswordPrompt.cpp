/*
 * Builds a modal dialog over the saver window with a masked entry field and OK/Cancel buttons,
 * runs it, and returns the typed text on OK or nothing otherwise.
 */
#include "saver/PasswordPrompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

std::optional<QString> askSaverPassword(QWidget* saverWindow)
{
    // The dialog lives on the stack and every widget below is parented to it, so all are destroyed
    // when the function returns; the field's text is read before that.
    QDialog dialog(saverWindow, Qt::Dialog | Qt::WindowStaysOnTopHint);
    dialog.setWindowTitle(QStringLiteral("Lumarq"));
    dialog.setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("Enter your password to end the screensaver:"), &dialog));
    auto* field = new QLineEdit(&dialog);
    field->setEchoMode(QLineEdit::Password);
    layout->addWidget(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The saver's windows blank the cursor, so the dialog sets an arrow to keep the pointer
    // visible while typing.
    dialog.setCursor(Qt::ArrowCursor);
    field->setFocus();
    // Cancel, Escape or closing the window gives nullopt; OK with an empty field returns an empty
    // string, not nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return field->text();
}
