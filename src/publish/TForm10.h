#pragma once

#include <QWidget>

// The installer-making window: the progress of a publishing run.
class TForm10 : public QWidget {
    Q_OBJECT
public:
    TForm10();
};
