#pragma once

#include <QWidget>

#include "platform/MessageBox.h"

// The black full-screen window that carries the skinned message box through
// which the editor's warnings and questions are shown.
class Tvi : public QWidget {
    Q_OBJECT
public:
    Tvi();

    platform::MessageAnswer SeSkinMessage1(const QString& text, platform::MessageType type,
                                           platform::MessageButtons buttons);
};
