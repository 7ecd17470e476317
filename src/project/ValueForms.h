#pragma once

#include <optional>

#include <QString>
#include <QStringView>

// The number form of the project file and of every number field:
// optional leading blanks, an optional sign, then decimal digits, or
// hexadecimal digits after "$" or "0x". Anything else is not a number.
std::optional<int> parseWholeNumber(QStringView text);
// The same, for a field that must hold a number: raises platform::Failure otherwise.
int wholeNumber(QStringView text);

// A choice box index read from a file: below -1 becomes 0, past the last
// entry becomes the last entry, -1 means no entry is chosen.
int clampChoiceIndex(int value, int lastIndex);
