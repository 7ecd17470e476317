/*
 * Builds the five drop-down lists, the pan-and-zoom tick and its percent box in a two-column grid,
 * and converts between these controls and a ShowOptions value. Each list's index is the value of
 * its enum, so options reads an index as the choice and setOptions writes a choice as the index.
 * Lines of the section that are not known ride along untouched in unknownLines_.
 */
#include "editor/ShowOptionsGroup.h"

#include <QCheckBox>
#include <QComboBox>

#include "editor/SpinEdit.h"
#include "platform/Widgets.h"
#include "project/Project.h"
#include "project/ValueForms.h"

namespace {

// Two columns of three rows: a label, then its box. The second column lines up with the
// command buttons above it.
struct Column {
    int x;
    int labelWidth;
    int boxWidth;
};
// Worked place: labelPlace(1, 2) is (318, 66, 80, 21), and boxPlace(1, 2) starts at 318 + 80 =
// 398.
constexpr Column kColumns[] = {{10, 96, 190}, {318, 80, 184}};
constexpr int kRowHeight = 24;
constexpr int kTop = 18;

QRect labelPlace(int column, int row)
{
    const Column& c = kColumns[column];
    return QRect(c.x, kTop + row * kRowHeight, c.labelWidth, 21);
}

QRect boxPlace(int column, int row)
{
    const Column& c = kColumns[column];
    return QRect(c.x + c.labelWidth, kTop + row * kRowHeight, c.boxWidth, 21);
}

// A drop-down list of the choices in the order of their values.
QComboBox* makeChoices(QWidget* parent, const char* name, const QString& label, const QStringList& entries, int column,
                       int row)
{
    platform::makeLabel(parent, label, labelPlace(column, row));
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(entries);
    box->setGeometry(boxPlace(column, row));
    return box;
}

template <typename Choice>
Choice choiceOf(const QComboBox* box)
{
    // With no current entry the index is -1, which is read as the first choice.
    return static_cast<Choice>(std::max(box->currentIndex(), 0));
}

template <typename Choice>
void choose(QComboBox* box, Choice choice)
{
    box->setCurrentIndex(static_cast<int>(choice));
}

} // namespace

ShowOptionsGroup::ShowOptionsGroup(QWidget* parent) : QGroupBox(QStringLiteral("Show Options"), parent)
{
    setObjectName("showOptions");
    portraitFill = makeChoices(this, "portraitFill", "Portrait photos:",
                               {"Black bars at the sides", "Blurred photo behind", "Two side by side"}, 0, 0);
    caption = makeChoices(this, "caption", "Caption:", {"None", "Date taken", "File name", "Date taken and file name"},
                          0, 1);
    order = makeChoices(this, "order", "Order:", {"List order", "Shuffle"}, 0, 2);
    clock = makeChoices(this, "clock", "Clock:", {"None", "Time", "Time and date"}, 1, 1);
    monitors = makeChoices(this, "monitors", "Monitors:", {"Same slide on each", "Different slide on each"}, 1, 2);

    // The tick takes the label slot of column 1, row 0, widened by 30 pixels to 110.
    panZoom = platform::makeCheckBox(this, "panZoom", "Pan and zoom", labelPlace(1, 0).adjusted(0, 0, 30, 0));
    const projectlimits::SpinRange range = projectlimits::PanZoomAmount;
    panZoomAmount = new SpinEdit(range.minimum, range.maximum, range.step, this);
    panZoomAmount->setObjectName("panZoomAmount");
    const QRect amount = boxPlace(1, 0);
    // The amount box starts 30 pixels into the box slot, at x 428, and its label starts at 492.
    panZoomAmount->setGeometry(amount.x() + 30, amount.y(), 58, amount.height());
    platform::makeLabel(this, "% of the photo", QRect(amount.x() + 94, amount.y(), 90, amount.height()));
    // Unticking greys out the percent box.
    connect(panZoom, &QCheckBox::toggled, panZoomAmount, &QWidget::setEnabled);
    // Starts from a default ShowOptions so that every control has a state.
    setOptions(ShowOptions());
}

ShowOptions ShowOptionsGroup::options() const
{
    ShowOptions o;
    o.portraitFill = choiceOf<PortraitFill>(portraitFill);
    o.panZoom = panZoom->isChecked();
    // Text that is not a whole number keeps the default amount.
    o.panZoomAmount = parseWholeNumber(panZoomAmount->text()).value_or(o.panZoomAmount);
    o.caption = choiceOf<CaptionText>(caption);
    o.order = choiceOf<ShowOrder>(order);
    o.clock = choiceOf<ClockFace>(clock);
    o.monitors = choiceOf<MonitorSlides>(monitors);
    // Handed back so that saving writes the unknown lines again.
    o.unknownLines = unknownLines_;
    return o;
}

void ShowOptionsGroup::setOptions(const ShowOptions& o)
{
    choose(portraitFill, o.portraitFill);
    panZoom->setChecked(o.panZoom);
    // Set directly, because setChecked to the state already shown emits no toggled.
    panZoomAmount->setEnabled(o.panZoom);
    panZoomAmount->setText(QString::number(o.panZoomAmount));
    choose(caption, o.caption);
    choose(order, o.order);
    choose(clock, o.clock);
    choose(monitors, o.monitors);
    unknownLines_ = o.unknownLines;
}
