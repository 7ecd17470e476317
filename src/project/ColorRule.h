#pragma once

#include <optional>

#include <QColor>
#include <QString>
#include <QStringList>

// Colours as the project stores them: a colour name ("clNavy") or a number
// whose value is blue * 65536 + green * 256 + red. A value 0x80000000 + n is
// the desktop's system colour n; "clNone" is the value 0x1FFFFFFF.
namespace colors {

using ColorValue = quint32;

constexpr ColorValue SystemColorFlag = 0x80000000u;
constexpr ColorValue NoColor = 0x1FFFFFFFu;       // clNone
constexpr ColorValue WindowColor = 14150122u;     // red 234, green 233, blue 215

// The 42 names in the order the colour box lists them.
const QStringList& colorNames();

// A name (any letter case), a decimal number, or "$"/"0x" hexadecimal;
// nothing for text that is no colour.
std::optional<ColorValue> colorFromText(const QString& text);

// The colour to draw: system colours come from the desktop palette, clNone is transparent.
QColor toQColor(ColorValue value);

} // namespace colors
