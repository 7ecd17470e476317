#pragma once

#include <QString>

// Names derived from a saver's title for places that take only plain names: commands that
// screen-saver managers run, desktop entries, Debian package names.
namespace setup {

// Lower-case letters and digits of the title joined by "-", then "-" and eight hex digits of the
// title's hash, so that titles differing only in what is dropped still get names of their own:
// "My Saver!" -> "my-saver-3ebd378d".
QString plainSaverName(const QString& title);

} // namespace setup
