#include "scene3d/TResForm.h"

TResForm::TResForm() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName("TResForm");
    setStyleSheet("QWidget#TResForm { background-color: black; }");
}
