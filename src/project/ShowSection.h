#pragma once

#include <QByteArray>

#include "project/ShowOptions.h"

// The slide show's own choices in the project file. They follow the classic lines after a line
// that holds only Ctrl+Z, where a reader of the classic format stops:
//
//   ␚
//   [Lumarq]
//   PortraitFill=blur
//   ...
//
// one "Key=Value" a line, CR LF after each.
namespace showsection {

// The Ctrl+Z line, the header and the lines; nothing at all when every choice is at its
// default and no unknown line is kept, so such a project is saved exactly as before.
QByteArray bytes(const ShowOptions& options);

// The choices held by the bytes after the data's Ctrl+Z (the rest of the Ctrl+Z line
// included). Missing keys and values not understood keep their defaults; lines of the section
// with keys this version does not know are kept in `unknownLines`. A second Ctrl+Z ends the section.
ShowOptions read(const QByteArray& afterDataEnd);

} // namespace showsection
