#pragma once

#include <QWidget>

// The distribute dialog: author data, title and output folder of a saver package.
class TForm9 : public QWidget {
    Q_OBJECT
public:
    TForm9();
};
