#pragma once

#include <QPointer>
#include <QWidget>

// A full-screen window on another screen that shows what the saver window shows, scaled to fit
// its own screen with the proportions kept, on black. It follows every repaint of the source and
// of the widgets in it at its creation.
class ScreenMirror : public QWidget {
    Q_OBJECT
public:
    explicit ScreenMirror(QWidget* source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> source_;
    // Set while a mirror renders the source: those repaints are its own, not the show's (with three
    // screens two mirrors would otherwise keep each other repainting).
    static inline bool rendering_ = false;
};
