#pragma once

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

// A read-only number box with spin buttons: the user changes the value only by
// stepping, which stops at the bounds. Every 400 ms a whole number outside the
// range (as a project file may bring) is replaced by the nearest bound.
class SpinEdit : public QWidget {
    Q_OBJECT
public:
    SpinEdit(int minimum, int maximum, int increment, QWidget* parent = nullptr);

    QString text() const { return edit_->text(); }
    void setText(const QString& text) { edit_->setText(text); } // a change emits textChanged
    void stepUp() { stepBy(+1); }
    void stepDown() { stepBy(-1); }
    void correctOutOfRange();
    QLineEdit* edit() const { return edit_; }

signals:
    void textChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void stepBy(int direction);

    int minimum_, maximum_, increment_;
    QLineEdit* edit_;
    QToolButton* up_;
    QToolButton* down_;
    QTimer correction_;
};
