#include "saver/TFormflash.h"

TFormflash::TFormflash() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("TFormflash");
    setStyleSheet("QWidget#TFormflash { background-color: black; }");
}
