// The main window as an installed saver's settings box.
#include <cmath>

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "platform/HandlerGuard.h"
#include "project/SaverDescriptor.h"
#include "editor/TForm1.h"
#include "saver/SettingsBox.h"
#include "transitions/TransitionPicture.h"

namespace {

// Half of a length, rounded to the nearest whole number, exact halves to the even neighbour.
int halfRoundedToEven(int length) { return int(std::nearbyint(length / 2.0)); }

} // namespace

// The descriptor file sits directly in the saver's folder; both the reading in prepareSettingsBox
// and the writing on the first button go through this path.
QString TForm1::descriptorPath() const { return context_.paths.saverFolder + QDir::separator() + "info2.dat"; }

void TForm1::prepareSettingsBox()
{
    hideEditorLayout();
    im->hide();
    setStyleSheet("QWidget#TForm1 { background-color: palette(window); }");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Panel8 = new SettingsBox(this);
    platform::onSignal(Panel8->ElPopupButton1, &QPushButton::clicked, this, "LMDSpeedButton5Click",
                       &TForm1::LMDSpeedButton5Click);
    platform::onSignal(Panel8->ElPopupButton2, &QPushButton::clicked, this, "LMDSpeedButton6Click",
                       &TForm1::LMDSpeedButton6Click);

    // The old limits are cleared first so that they cannot clamp the fixed size set next.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The window is 30 pixels taller than the panel, and the panel is then stretched over the
    // whole window.
    setFixedSize(Panel8->width(), Panel8->height() + 30);
    Panel8->setGeometry(rect());
    setWindowTitle(QStringLiteral(" Settings"));

    // When the descriptor cannot be read, only this step stops: the box keeps its first values,
    // and the window is still centred below.
    platform::runHandler("readDescriptor", [&] {
        const SaverDescriptor d = readDescriptor(descriptorPath());
        Panel8->showDescriptor(d);
        setWindowIconText(d.title); // the name the desktop shows for the program
    });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Example: a screen 1920 wide at x 0 and a window 405 wide give 960 - nearbyint(202.5) =
        // 960 - 202 = 758.
        move(area.x() + halfRoundedToEven(area.width()) - halfRoundedToEven(width()),
             area.y() + halfRoundedToEven(area.height()) - halfRoundedToEven(height()));
    }
}

void TForm1::LMDSpeedButton5Click()
{
    if (!Panel8 || !Panel8->isVisible())
        return;
    // The file is read again so that its kind code is carried over unchanged into what is written.
    const SaverDescriptor read = readDescriptor(descriptorPath());
    writeDescriptor(descriptorPath(), Panel8->descriptorToWrite(read.kindCode));
    close();
}

void TForm1::LMDSpeedButton6Click() { close(); }
