#pragma once

#include <QWidget>

#include "app/RunContext.h"
#include "editing/EffectTable.h"

class QListWidget;
class QPushButton;

// The drop-down list of the 134 transitions with a tick for each: the ticked
// ones are the transitions the slide shows may use.
class Tlistform : public QWidget {
    Q_OBJECT
public:
    explicit Tlistform(const ProgramWindows& windows);

    effects::Selection selection() const;
    void setSelection(const effects::Selection& selection);

    void FormCreate();
    void SpeedButton2Click();  // opens the list below the effect count box
    void SeSkinListBox1Click(); // a click in the list
    void CheckAllClick();
    void UncheckAllClick();
    void Count();               // the count text of the main window

    QListWidget* SeSkinListBox1 = nullptr;
    QPushButton* checkAllButton = nullptr;
    QPushButton* uncheckAllButton = nullptr;

private:
    void setAll(bool ticked);

    const ProgramWindows& windows_;
};
