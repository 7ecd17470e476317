#pragma once

#include <QString>

// Destinations of installed files: one of the installer's root folders plus a relative path
// with "/" separators that must stay inside that root.
namespace setup {

enum class Root : quint8 { System = 0, ProgramFiles = 1 };

// True when path is a non-empty relative path made of plain names (no "", "." or ".."
// components, no leading "/", no drive or NUL characters), so that it cannot leave its root.
bool isContainedRelativePath(const QString& path);

// Turns "\" into "/" so that scripts may use either separator.
QString withForwardSlashes(QString path);

// Joins relative path parts with "/", skipping empty parts.
QString joinRelative(const QString& a, const QString& b);

} // namespace setup
