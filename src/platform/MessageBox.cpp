/*
 * Shows the program's message boxes. showMessage either passes the request to the handler set by
 * tests or builds an application-modal QMessageBox, with an icon and caption chosen from the
 * message type. It then centres the box on the primary screen and maps the button pressed to a
 * MessageAnswer.
 */
#include "platform/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace platform {

namespace {

MessageHandler& handler()
{
    static MessageHandler h;
    return h;
}

QMessageBox::Icon iconOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QMessageBox::Warning;
    case MessageType::Information: return QMessageBox::Information;
    case MessageType::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the enum, which gets no icon.
    return QMessageBox::NoIcon;
}

QString captionOf(MessageType type)
{
    switch (type) {
    case MessageType::Warning: return QStringLiteral("Warning");
    case MessageType::Information: return QStringLiteral("Information");
    case MessageType::Confirmation: return QStringLiteral("Confirm");
    }
    return {};
}

void centreOnScreen(QWidget& dialog)
{
    // The box is sized first so that its width and height are final before centring. Example: a
    // 1920x1080 screen at 0,0 and a 300x120 box give 810,480.
    dialog.adjustSize();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}

} // namespace

void setMessageHandler(MessageHandler h) { handler() = std::move(h); }

MessageAnswer showMessage(QWidget* owner, const MessageRequest& request)
{
    if (handler())
        return handler()(request);

    QMessageBox box(iconOf(request.type), captionOf(request.type), request.text, QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("SeSkinMessage1"));
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.setWindowModality(Qt::ApplicationModal);
    centreOnScreen(box);
    const int pressed = box.exec();
    // A yes/no box closed without Yes answers No; a box with only OK answers Ok however it was
    // closed.
    if (request.buttons == MessageButtons::YesNo)
        return pressed == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    return MessageAnswer::Ok;
}

} // namespace platform
