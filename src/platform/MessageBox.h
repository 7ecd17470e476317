#pragma once

#include <functional>

#include <QString>

class QWidget;

// The skinned modal message box through which every warning and question of
// the editor is shown, centred on the screen. Tests answer it through a handler.
namespace platform {

enum class MessageType { Warning, Information, Confirmation };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
    QString text;
    MessageType type = MessageType::Warning;
    MessageButtons buttons = MessageButtons::Ok;
};

using MessageHandler = std::function<MessageAnswer(const MessageRequest&)>;
void setMessageHandler(MessageHandler handler); // empty handler: a real dialog

MessageAnswer showMessage(QWidget* owner, const MessageRequest& request);

} // namespace platform
