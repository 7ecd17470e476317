#pragma once

#include <QByteArray>
#include <QString>

#include "project/Project.h"
#include "project/TextFiles.h"

// The ".lmq" project file: one value per line, CR LF after every line, no
// header; then, when the slide show's own choices differ from their defaults,
// their section after a Ctrl+Z line (project/ShowSection.h). `info.dat` in a
// saver folder is a byte copy of it.

using ProjectFileError = TextFileError;

struct ProjectReadResult {
    enum class Outcome {
        Complete,   // every line was read
        CannotOpen, // nothing was read
        Stopped,    // a line was not what it must be; the fields before it were read
    };
    Outcome outcome = Outcome::Complete;
    int line = 0;       // the line that stopped the load (1-based)
    QString reason;
    bool effectsRead = false; // the ticked effect rows were read

    bool complete() const { return outcome == Outcome::Complete; }
};

QByteArray projectFileBytes(const Project& project);

// Writes the whole file under a temporary name beside `path` and renames it
// over `path`, so a failed save leaves the old file whole. Throws ProjectFileError.
void WriteProjectFile(const QString& path, const Project& project);

// Reads the lines in order into `project`, field by field. The lists are
// appended to (Open empties them first). A load stops at the first line that
// is not what it must be: the fields before it keep their new values and the
// fields after it keep the values `project` held. A load that reads every line
// sets the show choices from the section, or to their defaults without one.
ProjectReadResult readProjectBytes(const QByteArray& bytes, Project& project);
ProjectReadResult ReadProjectFile(const QString& path, Project& project);
