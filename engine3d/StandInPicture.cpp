#include "StandInPicture.h"

#include <QPainter>

QImage standInPicture()
{
    QImage image(256, 256, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            painter.fillRect(column * 32, row * 32, 32, 32, (row + column) % 2 ? QColor(70, 70, 80) : QColor(110, 110, 125));
    painter.setPen(QPen(QColor(230, 230, 235), 10));
    painter.drawRect(5, 5, 246, 246);
    QFont font;
    font.setPixelSize(150);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}
