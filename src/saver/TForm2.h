#pragma once

#include <QWidget>

#include "app/RunContext.h"

class TransitionPicture;

// The full-screen slide-show test window.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    explicit TForm2(const ProgramWindows& windows);

    TransitionPicture* im2 = nullptr;

private:
    const ProgramWindows& windows_;
};
