/*
 * Fills an editable combo box with one swatch per named colour and forwards edits of its line as
 * textChanged; NoInsert keeps typed text from becoming an item.
 */
#include "project/editor/ColorComboBox.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include "project/ColorRule.h"

namespace {

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    // A fully transparent colour is drawn as a white cross-hatch, so its swatch stays visible.
    p.setBrush(color.alpha() == 0 ? QBrush(Qt::white, Qt::DiagCrossPattern) : QBrush(color));
    p.drawRect(0, 0, 15, 11);
    return QIcon(pixmap);
}

} // namespace

ColorComboBox::ColorComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    for (const QString& name : colors::colorNames())
        addItem(swatch(colors::toQColor(*colors::colorFromText(name))), name);
    connect(lineEdit(), &QLineEdit::textChanged, this, &ColorComboBox::textChanged);
}
