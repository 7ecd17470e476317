#pragma once

#include <QComboBox>

// An editable box listing the 42 colour names, each drawn with a swatch of its
// colour. Its text may be any name or number; textChanged reports every change.
class ColorComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorComboBox(QWidget* parent = nullptr);

    QString text() const { return currentText(); }
    void setText(const QString& text) { setEditText(text); }

signals:
    void textChanged(const QString& text);

private:
    void showSwatchOf(const QString& text);
};
