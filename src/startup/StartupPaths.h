#pragma once

#include <QString>

// Paths derived once at start from the running executable.
struct StartupPaths {
    QString exePath;       // the executable's full path
    QString programFolder; // everything before the last separator; no trailing separator
    QString saverFolder;   // everything before the last dot: an installed saver's own folder
};

// `separator` is the platform's path separator; `lowerCase` is set only where
// file names ignore letter case (there the letters A to Z are lowered).
StartupPaths deriveStartupPaths(const QString& exePath, QChar separator, bool lowerCase);

// The paths of this process, with the platform's conventions.
StartupPaths currentStartupPaths();
