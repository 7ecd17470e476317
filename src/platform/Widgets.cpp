/*
 * Each builder creates a Qt control as a child of parent, which then owns it, sets its object name
 * and fixed geometry through placed, and returns it. Caption bars and preview panels carry a
 * dynamic "role" property for style-sheet selectors. setPreviewShowing flips a "showing" property
 * on a panel and forces the style to read it again.
 */
#include "platform/Widgets.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

namespace platform {

namespace {

template <typename W>
W* placed(W* widget, const char* name, const QRect& place)
{
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

} // namespace

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* button = placed(new QPushButton(caption, parent), name, place);
    // With TabFocus a click does not take keyboard focus; only Tab moves focus to the button.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

QLabel* makeCaptionBar(QWidget* parent, const QString& caption, const QRect& place)
{
    auto* bar = placed(new QLabel(caption, parent), nullptr, place);
    bar->setProperty("role", "caption");
    return bar;
}

QLabel* makeLabel(QWidget* parent, const QString& text, const QRect& place)
{
    return placed(new QLabel(text, parent), nullptr, place);
}

QFrame* makePreviewPanel(QWidget* parent, const char* name, const QRect& place)
{
    auto* panel = placed(new QFrame(parent), name, place);
    panel->setProperty("role", "preview");
    // Auto-fill paints the panel's background, so its colour shows even with no children.
    panel->setAutoFillBackground(true);
    return panel;
}

QListWidget* makeList(QWidget* parent, const char* name, const QRect& place)
{
    auto* list = placed(new QListWidget(parent), name, place);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    return placed(new QCheckBox(caption, parent), name, place);
}

QGroupBox* makeGroup(QWidget* parent, const char* name, const QString& title, const QRect& place)
{
    return placed(new QGroupBox(title, parent), name, place);
}

void setPreviewShowing(QFrame* panel, bool showing)
{
    panel->setProperty("showing", showing);
    // Style sheets match property selectors when a widget is polished. Unpolishing and polishing
    // again makes a changed "showing" value take effect, and update then repaints.
    panel->style()->unpolish(panel);
    panel->style()->polish(panel);
    panel->update();
}

} // namespace platform
