/*
 * Builds a frameless tool window with one checkable row per transition in the effects table and
 * two buttons that tick or untick every row. selection and setSelection map row r to entry r of an
 * effects::Selection, so the rows must keep the table's order. Clicks and both buttons report the
 * tick count through countTextChanged, and a row click also asks for a preview.
 */
#include "editing/Tlistform.h"

#include <QListWidget>
#include <QPushButton>

#include "platform/HandlerGuard.h"
#include "platform/Widgets.h"

Tlistform::Tlistform() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("Tlistform");
    // The list fills the top 166 pixels, and the two buttons sit below it from y 168.
    setFixedSize(190, 193);

    SeSkinListBox1 = new QListWidget(this);
    SeSkinListBox1->setObjectName("SeSkinListBox1");
    SeSkinListBox1->setGeometry(0, 0, 190, 166);
    SeSkinListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    SeSkinListBox1->setUniformItemSizes(true);
    for (const effects::EffectRow& row : effects::rows()) {
        auto* item = new QListWidgetItem(QString::fromLatin1(row.name), SeSkinListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(170, 16));
    }

    checkAllButton = platform::makeButton(this, "checkAllButton", "  Check all ", QRect(2, 168, 92, 23));
    uncheckAllButton = platform::makeButton(this, "uncheckAllButton", "  Uncheck all ", QRect(96, 168, 92, 23));

    platform::onSignal(SeSkinListBox1, &QListWidget::itemClicked, this, "SeSkinListBox1Click",
                       &Tlistform::SeSkinListBox1Click);
    platform::onSignal(checkAllButton, &QPushButton::clicked, this, "CheckAllClick", &Tlistform::CheckAllClick);
    platform::onSignal(uncheckAllButton, &QPushButton::clicked, this, "UncheckAllClick", &Tlistform::UncheckAllClick);

    // Starts with the table's default ticks.
    FormCreate();
}

void Tlistform::FormCreate() { setSelection(effects::defaultSelection()); }

effects::Selection Tlistform::selection() const
{
    effects::Selection s;
    for (int r = 0; r < effects::RowCount; ++r)
        s[static_cast<size_t>(r)] = SeSkinListBox1->item(r)->checkState() == Qt::Checked;
    return s;
}

void Tlistform::setSelection(const effects::Selection& selection)
{
    for (int r = 0; r < effects::RowCount; ++r)
        SeSkinListBox1->item(r)->setCheckState(selection[static_cast<size_t>(r)] ? Qt::Checked : Qt::Unchecked);
}

void Tlistform::setAll(bool ticked)
{
    effects::Selection s;
    if (ticked)
        s.set();
    setSelection(s);
}

void Tlistform::CheckAllClick()
{
    setAll(true);
    Count();
}

void Tlistform::UncheckAllClick()
{
    setAll(false);
    Count();
}

void Tlistform::Count() { emit countTextChanged(effects::countText(selection())); }

// Counts the ticks, then previews the clicked transition on the selected slide, ticked or not.
void Tlistform::SeSkinListBox1Click()
{
    Count();
    if (SeSkinListBox1->currentRow() >= 0)
        emit previewRequested(SeSkinListBox1->currentRow() - 1);
}

void Tlistform::SpeedButton2Click(const QRect& mainFrame)
{
    // The list opens 119 pixels right of the main frame's left edge and 409 pixels below its top.
    move(mainFrame.left() + 8 + 103 + 8, mainFrame.top() + 57 + 205 + 96 + 21 + 30);
    show();
    // Raised and activated so it comes in front of the main window; the main window closes it when
    // it is activated again.
    raise();
    activateWindow();
}
