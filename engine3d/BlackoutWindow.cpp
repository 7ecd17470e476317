/*
 * Blacks out a whole screen with a frameless, always-on-top window and a hidden pointer, and turns
 * any key or mouse button pressed on it into input().
 */
#include "BlackoutWindow.h"

#include <QPainter>
#include <QScreen>

BlackoutWindow::BlackoutWindow(QScreen* screen)
{
    setScreen(screen);
    setTitle(QStringLiteral("3dcore"));
    setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setCursor(Qt::BlankCursor);
    setGeometry(screen->geometry());
}

void BlackoutWindow::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(QRect(QPoint(), size()), Qt::black);
}

void BlackoutWindow::keyPressEvent(QKeyEvent*) { emit input(); }
void BlackoutWindow::mousePressEvent(QMouseEvent*) { emit input(); }
