#pragma once

#include <QString>

// The editor's caption: the project's file name followed by "- Lumarq", or
// " Untitled - Lumarq" for a project that has no file yet.
QString untitledCaption();
QString SetTitleFromPath(const QString& projectPath, QChar separator);
