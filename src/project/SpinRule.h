#pragma once

#include <optional>

#include <QString>

// The read-only number boxes with spin buttons keep their value as text.
namespace spin {

// One step up (+1) or down (-1), stopping at the bounds; nothing for text that is not a whole number.
std::optional<QString> step(const QString& text, int direction, int minimum, int maximum, int increment);

// The periodic correction: a whole number outside the range becomes the nearest bound;
// anything else is left alone (nothing).
std::optional<QString> corrected(const QString& text, int minimum, int maximum);

} // namespace spin
