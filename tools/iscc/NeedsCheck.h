#pragma once

#include "setupcommon/SaverNeeds.h"

#include <QByteArray>
#include <QList>

// The shell functions that check a saver's needs on the receiving computer (needs-check.sh),
// shared by the self-installing file's first stage and the Debian package's preinst.

// The value of the shell's `needs`: one line a need, the ones a person knows best first, so that
// a refusal names Qt before the C++ library, and that before the C library.
QByteArray needsShellValue(const QList<setup::PackageNeed>& needs);

// The functions check_versions, installed_version and their helpers.
QByteArray needsCheckFunctions();

// A text as a value inside single quotes in the shell: a quote closes, is escaped and opens again.
QByteArray shellSingleQuoted(const QString& text);
