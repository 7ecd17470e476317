#pragma once

#include <memory>

#include "startup/RunContext.h"

class QWidget;
class TForm1;
class Tlistform;
class TForm2;
class TForm9;
class Tvi;
class TForm10;
class TFormflash;
class Tvideoform;
class TResForm;
class TScEdit;

// The program's windows, created once in this order at start and alive until it ends.
struct ProgramWindows {
    TForm1* Form1 = nullptr;
    Tlistform* listform = nullptr;
    TForm2* Form2 = nullptr;
    TForm9* Form9 = nullptr;
    Tvi* vi = nullptr;
    TForm10* Form10 = nullptr;
    TFormflash* Formflash = nullptr;
    Tvideoform* videoform = nullptr;
    TResForm* ResForm = nullptr;
    TScEdit* ScEdit = nullptr;
};

// The running program: its windows, created at start in a fixed order and
// alive until it ends, and the run mode they were prepared for. It alone
// knows every window and wires them together.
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
    void connectWindows();

    RunContext context_;
    ProgramWindows windows_;
    struct Owned;
    std::unique_ptr<Owned> owned_;
};
