#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The command line that X11 screen-saver managers give a display program, beside the
// program's own switches: "-root" / "--root" (draw on the whole screen; a manager names its
// own window for that in XSCREENSAVER_WINDOW) and "-window-id ID" / "--window-id ID" (draw into
// window ID, a preview), in any order, ID decimal or hexadecimal after "0x".
struct ManagerCommandLine {
    bool root = false;
    std::optional<quintptr> windowId;
    QString error; // not empty: the line cannot be run, and this says why
};

// Whether `arguments` (without the program name) is such a line: one of them is a manager
// option or, being unknown, starts with "--".
bool isManagerCommandLine(const QStringList& arguments);

ManagerCommandLine parseManagerCommandLine(const QStringList& arguments);

// An X window id: decimal, or hexadecimal after "0x"; nothing unless it can name a window.
std::optional<quintptr> parseWindowId(const QString& text);
