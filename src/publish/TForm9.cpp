#include "publish/TForm9.h"

TForm9::TForm9() : QWidget(nullptr, Qt::Dialog)
{
    setObjectName("TForm9");
    setWindowTitle("Distribution");
    setFixedSize(420, 320);
}
