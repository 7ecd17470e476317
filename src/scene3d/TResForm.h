#pragma once

#include <QWidget>

// The texture preparation and 3D test window.
class TResForm : public QWidget {
    Q_OBJECT
public:
    TResForm();
};
