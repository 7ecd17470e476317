#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

class QWidget;
namespace platform {
class HostWindow;
}

#include "app/RunContext.h"

// The running program: its windows, created at start in a fixed order and
// alive until it ends, and the run mode they were prepared for.
class Program {
public:
    explicit Program(RunContext context);
    ~Program();

    const RunContext& context() const { return context_; }
    const ProgramWindows& windows() const { return windows_; }
    QWidget* mainWindow() const;

    // Shows the main window as the run mode wants it.
    void start();

private:
    void prepareMainWindow();
    bool showInHostWindow();
    void blackOutOtherScreens();

    RunContext context_;
    ProgramWindows windows_;
    struct Owned;
    std::unique_ptr<Owned> owned_;
    std::unique_ptr<platform::HostWindow> host_;
    std::vector<QPointer<QWidget>> otherScreens_;
};
