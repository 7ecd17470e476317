/*
 * Builds a black frameless top-level window and shows skinned message boxes over it while it is
 * visible, otherwise with no parent window.
 */
#include "saver/Tvi.h"

Tvi::Tvi() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("Tvi");
    setStyleSheet("QWidget#Tvi { background-color: black; }");
}

platform::MessageAnswer Tvi::SeSkinMessage1(const QString& text, platform::MessageType type,
                                            platform::MessageButtons buttons)
{
    return platform::showMessage(isVisible() ? this : nullptr, {text, type, buttons});
}
