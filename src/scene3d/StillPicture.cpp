/*
 * Paints the preview still in code. The ground is a conical rainbow with a radial wash that is
 * light in the middle and dark at the edges. Over it go the letters "3D", built as centre-line
 * arcs and lines and widened into one outline, drawn first as an offset shadow, then in a vertical
 * silver gradient with a dark edge. stillPicture3D runs the ground before the letters on a fresh
 * image, so the letters lie on top.
 */
#include "scene3d/StillPicture.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>

namespace {

// The letters are drawn as strokes of our own, so the picture looks the same whatever
// fonts the system has.
QPainterPath letterStrokes()
{
    // Coordinates are pixels of the 152 x 112 picture. These are centre lines only; paintLetters
    // gives them their width.
    QPainterPath strokes;
    // "3": two bowls open to the left, one above the other.
    strokes.arcMoveTo(QRectF(14, 20, 44, 36), 160);
    // arcMoveTo starts each bowl on its own ellipse, so no line joins it to the point before; a
    // negative sweep runs clockwise.
    strokes.arcTo(QRectF(14, 20, 44, 36), 160, -250);
    strokes.arcMoveTo(QRectF(10, 56, 50, 38), 110);
    strokes.arcTo(QRectF(10, 56, 50, 38), 110, -290);
    // "D": an upright and a bowl.
    strokes.moveTo(82, 22);
    strokes.lineTo(82, 92);
    strokes.moveTo(82, 22);
    strokes.lineTo(100, 22);
    // arcTo first draws a line from (100, 22) to the top of the ellipse at (108, 22), then sweeps
    // 180 degrees clockwise to (108, 92); the next line closes the bowl at the upright's foot.
    strokes.arcTo(QRectF(78, 22, 60, 70), 90, -180);
    strokes.lineTo(82, 92);
    return strokes;
}

void paintGround(QPainter& painter, const QRect& area)
{
    // The seven stops sit at i/7 around the cone from 30 degrees. The extra stop at 1.0 repeats
    // red, so the circle ends where it began without a seam.
    QConicalGradient colours(area.center(), 30);
    const QColor stops[] = {Qt::red, QColor(255, 160, 0), Qt::yellow, Qt::green, Qt::cyan, Qt::blue, Qt::magenta};
    const int count = int(std::size(stops));
    for (int i = 0; i < count; ++i)
        colours.setColorAt(double(i) / count, stops[i]);
    colours.setColorAt(1.0, stops[0]);
    painter.fillRect(area, colours);
    QRadialGradient glow(area.center(), area.width() * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 90));
    glow.setColorAt(1, QColor(0, 0, 0, 110));
    painter.fillRect(area, glow);
}

void paintLetters(QPainter& painter)
{
    QPainterPathStroker stroker;
    stroker.setWidth(13);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The 13-pixel stroke becomes a fillable outline; simplified merges the overlapping pieces, so
    // the edge pen traces only the outer border.
    const QPainterPath outline = stroker.createStroke(letterStrokes()).simplified();

    painter.translate(3, 3); // the shadow
    painter.fillPath(outline, QColor(0, 0, 0, 150));
    painter.translate(-3, -3);

    // The gradient's span from y 18 to 98 covers the letters' height, with the darkest band just
    // below the middle.
    QLinearGradient silver(0, 18, 0, 98);
    silver.setColorAt(0.0, QColor(250, 250, 252));
    silver.setColorAt(0.45, QColor(170, 174, 182));
    silver.setColorAt(0.55, QColor(120, 124, 132));
    silver.setColorAt(1.0, QColor(225, 228, 234));
    painter.fillPath(outline, silver);
    painter.setPen(QPen(QColor(60, 62, 70), 1.5));
    painter.drawPath(outline);
}

} // namespace

QImage stillPicture3D()
{
    // Format_RGB32 has no alpha; the ground fills every pixel, so no unset content shows.
    QImage picture(kStillPictureWidth, kStillPictureHeight, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    paintGround(painter, picture.rect());
    paintLetters(painter);
    return picture;
}
