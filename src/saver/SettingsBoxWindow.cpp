#include "saver/SettingsBoxWindow.h"

#include <cmath>

#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "platform/HandlerGuard.h"
#include "project/SaverDescriptor.h"
#include "saver/SettingsBox.h"

namespace {

// Half of a length, rounded to the nearest whole number, exact halves to the even neighbour.
int halfRoundedToEven(int length) { return int(std::nearbyint(length / 2.0)); }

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
    setFixedSize(Panel8->width(), Panel8->height() + 30);
    Panel8->setGeometry(rect());
    setWindowTitle(QStringLiteral(" Settings"));

    platform::runHandler("readDescriptor", [&] {
        const SaverDescriptor d = readDescriptor(descriptorPath());
        Panel8->showDescriptor(d);
        setWindowIconText(d.title); // the name the desktop shows for the program
    });
    centreOnScreen();
}

QString SettingsBoxWindow::descriptorPath() const
{
    return context_.paths.saverFolder + QDir::separator() + QStringLiteral("info2.dat");
}

void SettingsBoxWindow::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    move(area.x() + halfRoundedToEven(area.width()) - halfRoundedToEven(width()),
         area.y() + halfRoundedToEven(area.height()) - halfRoundedToEven(height()));
}

void SettingsBoxWindow::LMDSpeedButton5Click()
{
    if (!Panel8->isVisible())
        return;
    const SaverDescriptor read = readDescriptor(descriptorPath());
    writeDescriptor(descriptorPath(), Panel8->descriptorToWrite(read.kindCode));
    close();
}

void SettingsBoxWindow::LMDSpeedButton6Click() { close(); }
