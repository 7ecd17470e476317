#include "saver/TForm2.h"

#include <QVBoxLayout>

#include "platform/TransitionPicture.h"
#include "project/TForm1.h"

TForm2::TForm2(const ProgramWindows& windows) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), windows_(windows)
{
    setObjectName("TForm2");
    setStyleSheet("QWidget#TForm2 { background-color: black; }");
    im2 = new TransitionPicture(this);
    im2->setObjectName("im2");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(im2);

    // The test picture starts with the editor's slide-show settings.
    if (const TForm1* main = windows_.Form1) {
        im2->setEffectSpeed(main->im->effectSpeed());
        im2->setPictureSize(main->im->pictureSize());
        im2->setColor(main->im->color());
    }
}
