#include "saver/Tvideoform.h"

Tvideoform::Tvideoform() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("Tvideoform");
    setStyleSheet("QWidget#Tvideoform { background-color: black; }");
}
