#pragma once

#include <QWidget>

#include "transitions/EffectTable.h"

class QListWidget;
class QPushButton;

// The drop-down list of the 134 transitions with a tick for each: the ticked
// ones are the transitions the slide shows may use.
class Tlistform : public QWidget {
    Q_OBJECT
public:
    Tlistform();

    effects::Selection selection() const;
    void setSelection(const effects::Selection& selection);

    void FormCreate();
    void SpeedButton2Click(const QRect& mainFrame); // opens the list below the main window's effect count box
    void SeSkinListBox1Click(); // a click in the list
    void CheckAllClick();
    void UncheckAllClick();
    void Count();               // reports the count text

    QListWidget* SeSkinListBox1 = nullptr;
    QPushButton* checkAllButton = nullptr;
    QPushButton* uncheckAllButton = nullptr;

signals:
    void countTextChanged(const QString& text);
    // A click on a row asks for a preview of the selected slide with the transition after `effectSelIndex`.
    void previewRequested(int effectSelIndex);

private:
    void setAll(bool ticked);
};
