#pragma once

#include <QWidget>

// The full-screen video test window.
class Tvideoform : public QWidget {
    Q_OBJECT
public:
    Tvideoform();
};
