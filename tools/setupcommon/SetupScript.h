#pragma once

#include "Destination.h"

#include <QList>
#include <QMap>
#include <QString>

// The installer script as written by publishing: a [Setup] section of keys, [Files] entries,
// [Icons] entries, and sections that must stay empty.
namespace setup {

struct ScriptError {
    QString file;
    int line = 0;
    QString reason;
    QString toString() const;
};

// Where a [Files] entry goes: a root folder and a path inside it. {app} is kept apart from
// {pf} because it depends on DefaultDirName.
enum class ScriptRoot { System, ProgramFiles, App };

struct FileEntry {
    int line = 0;
    QString source;  // "/" separators, as written (may be relative, may end in a wildcard name)
    ScriptRoot root = ScriptRoot::System;
    QString destDir; // relative to the root, "/" separators, may be empty
};

struct IconEntry {
    int line = 0;
    QString name; // path of the menu entry inside the menu group folder
};

struct SetupScript {
    QString path;
    QMap<QString, QString> setup; // canonical key spelling -> value
    QMap<QString, int> setupLines;
    QList<FileEntry> files;
    QList<IconEntry> icons;

    QString value(const QString& key) const { return setup.value(key); }
    int lineOf(const QString& key) const { return setupLines.value(key, 1); }
};

// Parses and checks the script at path. On failure returns false and fills error.
bool parseScript(const QString& path, SetupScript& script, ScriptError& error);

// Parses script text; path is only used in error reports.
bool parseScriptText(const QString& path, const QString& text, SetupScript& script, ScriptError& error);

} // namespace setup
