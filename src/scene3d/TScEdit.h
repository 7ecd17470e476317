#pragma once

#include <QWidget>

// The 3D scene editor.
class TScEdit : public QWidget {
    Q_OBJECT
public:
    TScEdit();
};
