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
    // Full screen started by a screen-saver manager with "-root" in a window of its own: the
    // show draws into that window, and the manager, not input, ends it. 0 otherwise.
    quintptr managerWindow = 0;
    QString commandLineError; // not empty: nothing runs; the program says this and fails

    // Whether mouse and key input may end the saver (the descriptor's flags decide which).
    bool endsOnInput() const { return mode == RunMode::FullScreen && managerWindow == 0; }
};

// `arguments` excludes the program name. `isProjectFile` says whether a path
// names an existing ".lmq" file, which always opens the editor. `managerWindowVariable` is
// the value of XSCREENSAVER_WINDOW, through which a manager names the window for "-root".
LaunchRequest dispatchCommandLine(const QStringList& arguments,
                                  const std::function<bool(const QString&)>& isProjectFile,
                                  const QString& managerWindowVariable = {});

bool isExistingProjectFile(const QString& path);

// `--idle-watch`, alone on the command line: the idle watcher of a Wayland session, which the
// desktop starts at login and which starts the user's screensaver.
bool isIdleWatchCommandLine(const QStringList& arguments);
