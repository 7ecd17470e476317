#pragma once

#include "app/RunMode.h"
#include "app/StartupPaths.h"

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

// What start-up decided: the folders and the run mode, fixed for the life of the process.
struct RunContext {
    StartupPaths paths;
    LaunchRequest launch;

    bool editorStartedPlainly() const { return launch.modeArgument.size() < 2; }
};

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
