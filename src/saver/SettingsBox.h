#pragma once

#include <QFrame>

#include "project/SaverDescriptor.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The Wayland part of the box: on Wayland desktops no screen-saver manager runs, and the idle
// watcher starts the user's chosen saver after the idle time.
struct WaylandChoice {
    QString chosenTitle;   // the title of the saver the watcher starts; empty when none is chosen
    bool thisOne = false;  // this saver is the chosen one
    int idleSeconds = 600;
};

// The panel of an installed saver's settings box: the descriptor's author data,
// its web and e-mail links, and the three options the person who installed it may change.
class SettingsBox : public QFrame {
    Q_OBJECT
public:
    explicit SettingsBox(QWidget* parent);

    void showDescriptor(const SaverDescriptor& descriptor);
    // The descriptor OK writes: the kind code as read, the texts shown, the three options as ticked.
    SaverDescriptor descriptorToWrite(const QString& kindCode) const;
    void showWaylandChoice(const WaylandChoice& choice);
    bool useOnWayland() const;
    int waylandIdleSeconds() const;

    QLabel* LMDLabel1 = nullptr; // the title
    QLabel* Label5 = nullptr;    // "Web-site:"
    QLabel* Label6 = nullptr;    // "E-mail:"
    QLabel* Label7 = nullptr;    // the publisher
    QLabel* AHMCommandLabel3 = nullptr; // the web site
    QLabel* AHMCommandLabel4 = nullptr; // the e-mail address
    QCheckBox* CheckBox1 = nullptr; // "Exit on mouse move and click"
    QCheckBox* CheckBox2 = nullptr; // "Exit on keypress"
    QCheckBox* CheckBox3 = nullptr; // "Enable music"
    QLabel* Label8 = nullptr;       // which saver is the screensaver on Wayland
    QCheckBox* CheckBox4 = nullptr; // "Use this screensaver on Wayland"
    QSpinBox* SpinEdit1 = nullptr;  // the Wayland idle time in seconds
    QLabel* Label9 = nullptr;       // what the password option does on Wayland
    QPushButton* ElPopupButton1 = nullptr; // OK
    QPushButton* ElPopupButton2 = nullptr; // Cancel

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWaylandGroup();
};
