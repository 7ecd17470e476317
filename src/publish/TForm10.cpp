#include "publish/TForm10.h"

TForm10::TForm10() : QWidget(nullptr, Qt::Dialog)
{
    setObjectName("TForm10");
    setWindowTitle("Creating installer");
    setFixedSize(360, 120);
}
