#pragma once

#include <QRect>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// Small builders for the fixed-layout windows: every control gets its name,
// its text and its place in one line.
namespace platform {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place);
QLabel* makeCaptionBar(QWidget* parent, const QString& caption, const QRect& place);
QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& place);
QFrame* makePreviewPanel(QWidget* parent, const char* name, const QRect& place);
QListWidget* makeList(QWidget* parent, const char* name, const QRect& place);
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& place);
QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& title, const QRect& place);

// A preview panel is black while empty and takes the window colour while it shows something.
void setPreviewShowing(QFrame* panel, bool showing);

} // namespace platform
