#pragma once

#include <QRasterWindow>

class QScreen;

// Covers a screen other than the primary one in black while the scene runs.
class BlackoutWindow : public QRasterWindow {
    Q_OBJECT
public:
    explicit BlackoutWindow(QScreen* screen);

signals:
    void input(); // a key or a mouse button here ends the show like on the scene

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};
