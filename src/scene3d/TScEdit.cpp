#include "scene3d/TScEdit.h"

TScEdit::TScEdit() : QWidget(nullptr, Qt::Window)
{
    setObjectName("TScEdit");
    setWindowTitle("3D Scene Editor");
    resize(640, 480);
}
