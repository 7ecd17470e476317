/*
 * Shows an installed saver's settings in a fixed-size dialog that holds one SettingsBox panel, and
 * writes them back on OK. The constructor reads the descriptor from the run's saver folder, shows
 * it, shows the current Wayland choice and centres the window on the primary screen. OK reads the
 * descriptor again so that its kind code is kept, writes the panel's texts and options over it,
 * saves the Wayland choice and idle time, and closes. Cancel only closes, so nothing is written.
 */
#include "saver/SettingsBoxWindow.h"

#include <cmath>

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include <QFileInfo>

#include "platform/HandlerGuard.h"
#include "platform/wayland/WaylandSaverSettings.h"
#include "project/SaverDescriptor.h"
#include "saver/SettingsBox.h"
#include "startup/StartupPaths.h"

namespace {

// Half of a length, rounded to the nearest whole number, exact halves to the even neighbour.
int halfRoundedToEven(int length) { return int(std::nearbyint(length / 2.0)); }

// Each saver folder keeps its descriptor in a file named info2.dat.
QString descriptorIn(const QString& saverFolder) { return saverFolder + QDir::separator() + QStringLiteral("info2.dat"); }

// The title an installed saver shows, or its file name when its descriptor cannot be read.
QString titleOfSaver(const QString& program)
{
    // The name without its last suffix is set first, so the title still holds a value when the
    // descriptor read below does not replace it.
    QString title = QFileInfo(program).completeBaseName();
    platform::runHandler("readChosenDescriptor", [&] {
        const QString folder = deriveStartupPaths(program, QDir::separator(), false).saverFolder;
        title = readDescriptor(descriptorIn(folder)).title;
    });
    return title;
}

WaylandChoice currentWaylandChoice(const QString& ownProgram)
{
    WaylandChoice choice;
    const QString chosen = platform::waylandSaver();
    // With no chosen program, or one whose file is gone, the title stays empty and thisOne stays
    // false; the idle time is read in every case.
    if (!chosen.isEmpty() && QFileInfo::exists(chosen)) {
        choice.chosenTitle = titleOfSaver(chosen);
        // Canonical paths make a link or a different spelling of this same program count as a
        // match.
        choice.thisOne = QFileInfo(chosen).canonicalFilePath() == QFileInfo(ownProgram).canonicalFilePath();
    }
    choice.idleSeconds = platform::waylandIdleSeconds();
    return choice;
}

} // namespace

SettingsBoxWindow::SettingsBoxWindow(const RunContext& context)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      context_(context)
{
    setObjectName("SettingsBoxWindow");
    Panel8 = new SettingsBox(this);
    platform::onSignal(Panel8->ElPopupButton1, &QPushButton::clicked, this, "LMDSpeedButton5Click",
                       &SettingsBoxWindow::LMDSpeedButton5Click);
    platform::onSignal(Panel8->ElPopupButton2, &QPushButton::clicked, this, "LMDSpeedButton6Click",
                       &SettingsBoxWindow::LMDSpeedButton6Click);
    // The window is 30 pixels taller than the panel, and the panel is then stretched to fill the
    // whole window.
    setFixedSize(Panel8->width(), Panel8->height() + 30);
    Panel8->setGeometry(rect());
    setWindowTitle(QStringLiteral(" Settings"));

    platform::runHandler("readDescriptor", [&] {
        const SaverDescriptor d = readDescriptor(descriptorPath());
        Panel8->showDescriptor(d);
        setWindowIconText(d.title); // the name the desktop shows for the program
    });
    Panel8->showWaylandChoice(currentWaylandChoice(context_.paths.exePath));
    centreOnScreen();
}

QString SettingsBoxWindow::descriptorPath() const { return descriptorIn(context_.paths.saverFolder); }

void SettingsBoxWindow::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // For a 1920-wide screen at x 0 and a 405-wide window, this gives 960 - 202 = 758, because
    // 202.5 rounds to the even 202.
    move(area.x() + halfRoundedToEven(area.width()) - halfRoundedToEven(width()),
         area.y() + halfRoundedToEven(area.height()) - halfRoundedToEven(height()));
}

void SettingsBoxWindow::LMDSpeedButton5Click()
{
    // A click is ignored while the panel is hidden.
    if (!Panel8->isVisible())
        return;
    // This read is not wrapped in a handler guard.
    const SaverDescriptor read = readDescriptor(descriptorPath());
    writeDescriptor(descriptorPath(), Panel8->descriptorToWrite(read.kindCode));
    writeWaylandChoice();
    close();
}

// Unticking the box gives up the choice only when this saver held it.
void SettingsBoxWindow::writeWaylandChoice()
{
    // The idle time is saved whether or not the box is ticked.
    platform::setWaylandIdleSeconds(Panel8->waylandIdleSeconds());
    // Ticking the box replaces any other saver's claim. Unticking it clears the setting to an
    // empty path only when this program held the choice; another saver's choice is left alone.
    if (Panel8->useOnWayland())
        platform::setWaylandSaver(context_.paths.exePath);
    else if (currentWaylandChoice(context_.paths.exePath).thisOne)
        platform::setWaylandSaver(QString());
}

void SettingsBoxWindow::LMDSpeedButton6Click() { close(); }
