/*
 * Renders caption lines once as white text with a translucent dark outline on a transparent
 * picture, and sizes and places that picture at a frame corner; the three functions share no
 * state.
 */
#include "transitions/OverlayLabel.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace slides {

QImage outlinedLabel(const QStringList& lines, int pixelHeight, bool alignRight)
{
    // Blank lines are dropped; with none left, or a non-positive height, a null picture is
    // returned.
    QStringList shown;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            shown << line;
    if (shown.isEmpty() || pixelHeight <= 0)
        return {};
    QFont font;
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    // Example: 32-pixel text gives a 4-pixel outline, stroked 8 wide.
    const double outline = std::max(2.0, pixelHeight / 8.0);
    double width = 0;
    for (const QString& line : shown)
        width = std::max(width, metrics.horizontalAdvance(line));
    const double lineStep = metrics.lineSpacing();
    QImage label(QSize(int(width + 2 * outline) + 2, int(lineStep * shown.size() + 2 * outline) + 2),
                 QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    QPainterPath text;
    for (int i = 0; i < shown.size(); ++i) {
        // Starting outline + 1 from the edge keeps the stroke, which reaches outline past the
        // glyphs, inside the picture.
        const double x = alignRight ? label.width() - outline - 1 - metrics.horizontalAdvance(shown[i]) : outline + 1;
        text.addText(QPointF(x, outline + 1 + metrics.ascent() + i * lineStep), font, shown[i]);
    }
    QPainter painter(&label);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroke before fill: the white covers the stroke's inner half, so the outline shows only
    // outside the letters.
    painter.strokePath(text, QPen(QColor(0, 0, 0, 200), 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(text, Qt::white);
    return label;
}

QRect labelPlace(QSize frame, QSize label, Qt::Corner corner, int margin)
{
    const bool right = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
    const bool bottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
    const int x = right ? frame.width() - margin - label.width() : margin;
    const int y = bottom ? frame.height() - margin - label.height() : margin;
    return QRect(QPoint(x, y), label);
}

int labelPixelHeight(QSize frame, int linesPerScreen)
{
    // Example: 1920x1080 with 20 lines gives 54; counts below 1 act as 1, and heights never go
    // under 12.
    return std::max(12, std::min(frame.width(), frame.height()) / std::max(1, linesPerScreen));
}

} // namespace slides
