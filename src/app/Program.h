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
class SaverWindow;
class SettingsBoxWindow;
class TScreenSaver;

// The program's windows, created once at start and alive until it ends. The editor creates
// its ten in this order; a saver mode creates only the one window it shows (none for a password
// change); the others stay null.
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
    SaverWindow* saver = nullptr;             // "s", "p" and the managers' modes
    SettingsBoxWindow* settingsBox = nullptr; // "c"
};

// The running program: the windows its run mode needs, created at start and alive until it
// ends. It alone knows every window and wires them together.
class Program {
public:
    explicit Program(RunContext context);
    ~Program();

    const RunContext& context() const { return context_; }
    const ProgramWindows& windows() const { return windows_; }
    QWidget* mainWindow() const; // none for a password change

    // Shows the main window as the run mode wants it.
    void start();

private:
    void createEditorWindows();
    void connectWindows();

    RunContext context_;
    ProgramWindows windows_;
    struct Owned;
    std::unique_ptr<Owned> owned_;
};
