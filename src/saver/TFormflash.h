#pragma once

#include <QWidget>

// The full-screen Flash test window.
class TFormflash : public QWidget {
    Q_OBJECT
public:
    TFormflash();
};
