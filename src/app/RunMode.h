#pragma once

#include <functional>

#include <QString>
#include <QStringList>

enum class RunMode {
    Editor,
    SettingsBox,    // "c"
    FullScreen,     // "s"
    Preview,        // "p" with a host window
    ChangePassword, // "a" with a parent window
};

struct LaunchRequest {
    RunMode mode = RunMode::Editor;
    QString modeArgument;   // the first argument, ASCII letters lowered; empty when there is none
    QChar modeCharacter;    // its second character; null when it is shorter than two
    quintptr hostWindow = 0; // "p" and "a": the window handle, 0 when missing or not a number
    QString projectToOpen;  // editor: a project file named on the command line

    bool saverWindow() const { return mode == RunMode::FullScreen || mode == RunMode::Preview; }
};

// `arguments` excludes the program name. `isProjectFile` says whether a path
// names an existing ".lmq" file, which always opens the editor.
LaunchRequest dispatchCommandLine(const QStringList& arguments,
                                  const std::function<bool(const QString&)>& isProjectFile);

bool isExistingProjectFile(const QString& path);
