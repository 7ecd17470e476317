#pragma once

#include <memory>

#include "app/RunContext.h"

class QWidget;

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

    RunContext context_;
    ProgramWindows windows_;
    struct Owned;
    std::unique_ptr<Owned> owned_;
};
