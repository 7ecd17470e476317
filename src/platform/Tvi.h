#pragma once

#include <QWidget>

#include "platform/MessageBox.h"

// The black full-screen window that carries the skinned message box through
// which the program's warnings and questions are shown. There is one.
class Tvi : public QWidget {
    Q_OBJECT
public:
    Tvi();
    ~Tvi() override;

    // The shared message box: over the Tvi window while that shows, else on its own.
    static platform::MessageAnswer SeSkinMessage1(const QString& text, platform::MessageType type,
                                                  platform::MessageButtons buttons);

private:
    static Tvi* shared_;
};
