#pragma once

#include <QObject>
#include <QWindow>

#include <memory>
#include <vector>

#include "EngineFolder.h"
#include "SaverWindow.h"

class ForeignHost;
class QuitGate;

// Where the scene shows: full screen on every monitor, each window drawing the scene at its
// own monitor's size and any input on any of them ending them all, or inside one window of
// another program (a screen-saver manager's), following its size and ending with it.
// The engine's run ends through QCoreApplication::exit(0).
class SceneShow : public QObject {
    Q_OBJECT
public:
    SceneShow(EngineInput input, const SaverWindowOptions& options);
    ~SceneShow() override;

    void showOnEveryMonitor();
    // False when `host` names no window.
    bool showInHost(WId host);

private:
    SaverWindow& addWindow();

    EngineInput input_;
    SaverWindowOptions options_;
    QuitGate* gate_;
    std::unique_ptr<ForeignHost> host_;
    std::vector<std::unique_ptr<SaverWindow>> windows_;
};
