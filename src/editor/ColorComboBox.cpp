#include "editor/ColorComboBox.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>

#include "project/ColorRule.h"

namespace {

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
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
    connect(lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        showSwatchOf(text);
        emit textChanged(text);
    });
}

// The box shows the swatch of its chosen entry: the entry the text names, in any letter case.
// The text itself stays as typed or read, since the project keeps it as shown.
void ColorComboBox::showSwatchOf(const QString& text)
{
    const int index = findText(text.trimmed(), Qt::MatchFixedString);
    if (index == currentIndex())
        return;
    const QSignalBlocker quietBox(this);
    const QSignalBlocker quietEdit(lineEdit());
    const int cursor = lineEdit()->cursorPosition();
    setCurrentIndex(index);
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}
