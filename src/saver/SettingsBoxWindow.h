#pragma once

#include <QWidget>

#include "startup/RunContext.h"

class SettingsBox;

// An installed saver's settings box ("c"): the panel with the descriptor's author data and the
// three options, written back by OK.
class SettingsBoxWindow : public QWidget {
    Q_OBJECT
public:
    explicit SettingsBoxWindow(const RunContext& context);

    void LMDSpeedButton5Click(); // OK: writes the three options into info2.dat
    void LMDSpeedButton6Click(); // Cancel

    SettingsBox* Panel8 = nullptr;

private:
    QString descriptorPath() const;
    void centreOnScreen();

    const RunContext& context_;
};
