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

    // OK: writes the three options into info2.dat, and the Wayland choice and idle time into saver.conf
    void LMDSpeedButton5Click();
    void LMDSpeedButton6Click(); // Cancel

    SettingsBox* Panel8 = nullptr;

private:
    QString descriptorPath() const;
    void writeWaylandChoice();
    void centreOnScreen();

    const RunContext& context_;
};
