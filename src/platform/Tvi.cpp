/*
 * The latest Tvi constructed registers itself in shared_ and clears it when destroyed, so that
 * SeSkinMessage1 can parent message boxes to it.
 */
#include "platform/Tvi.h"

Tvi* Tvi::shared_ = nullptr;

Tvi::Tvi() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("Tvi");
    setStyleSheet("QWidget#Tvi { background-color: black; }");
    shared_ = this;
}

Tvi::~Tvi()
{
    if (shared_ == this)
        shared_ = nullptr;
}

platform::MessageAnswer Tvi::SeSkinMessage1(const QString& text, platform::MessageType type,
                                            platform::MessageButtons buttons)
{
    // A hidden or destroyed Tvi gives a message box without a parent.
    QWidget* parent = shared_ && shared_->isVisible() ? shared_ : nullptr;
    return platform::showMessage(parent, {text, type, buttons});
}
