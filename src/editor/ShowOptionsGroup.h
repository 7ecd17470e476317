#pragma once

#include <QGroupBox>

#include "project/ShowOptions.h"

class QCheckBox;
class QComboBox;
class SpinEdit;

// The group "Show Options" of the slide-show page: the slide show's own choices, each held by
// one control. The lines of the project's section that this version does not know are kept
// here too, so that a project opened and saved again hands them on.
class ShowOptionsGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit ShowOptionsGroup(QWidget* parent);

    ShowOptions options() const;
    void setOptions(const ShowOptions& options);

    QComboBox* portraitFill = nullptr;
    QCheckBox* panZoom = nullptr;
    SpinEdit* panZoomAmount = nullptr; // percent
    QComboBox* caption = nullptr;
    QComboBox* order = nullptr;
    QComboBox* clock = nullptr;
    QComboBox* monitors = nullptr;

private:
    QStringList unknownLines_;
};
