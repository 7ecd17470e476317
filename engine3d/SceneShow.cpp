#include "SceneShow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include "ForeignHost.h"
#include "QuitGate.h"

namespace {
void endRun() { QCoreApplication::exit(0); }
} // namespace

SceneShow::SceneShow(EngineInput input, const SaverWindowOptions& options)
    : input_(std::move(input)), options_(options), gate_(new QuitGate(options.askBeforeQuit, this))
{
    connect(gate_, &QuitGate::quit, this, endRun);
}

SceneShow::~SceneShow()
{
    windows_.clear(); // before the host they may sit in
}

SaverWindow& SceneShow::addWindow()
{
    // Pictures are shared, not copied, between the windows' inputs.
    auto& window = windows_.emplace_back(std::make_unique<SaverWindow>(input_, options_, gate_));
    for (const auto& other : windows_) {
        connect(window.get(), &SaverWindow::viewpointChangeAsked, other.get(), &SaverWindow::nextViewpoint);
        if (other != window)
            connect(other.get(), &SaverWindow::viewpointChangeAsked, window.get(), &SaverWindow::nextViewpoint);
    }
    return *window;
}

// A monitor lying over one covered already (a monitor spanning others, as RandR reports
// when a display is split into monitors by hand) gets no window of its own.
void SceneShow::showOnEveryMonitor()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    QRegion covered;
    QList<QScreen*> screens = QGuiApplication::screens();
    screens.removeOne(primary);
    screens.prepend(primary);
    for (QScreen* screen : std::as_const(screens)) {
        if (covered.intersects(screen->geometry()))
            continue;
        covered += screen->geometry();
        addWindow().coverScreen(screen);
    }
}

bool SceneShow::showInHost(WId host)
{
    host_ = std::make_unique<ForeignHost>(host);
    const std::optional<QSize> size = host_->size();
    if (!size)
        return false;
    SaverWindow& window = addWindow();
    connect(host_.get(), &ForeignHost::resized, &window, [&window](QSize now) { window.resize(now); });
    connect(host_.get(), &ForeignHost::gone, this, endRun);
    window.fillHost(host_->window(), *size);
    return true;
}
