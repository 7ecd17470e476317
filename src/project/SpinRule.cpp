/*
 * Steps and corrects the text of a spin box through parseWholeNumber, so "$10" steps as 16 but is
 * written back in decimal, as "17".
 */
#include "project/SpinRule.h"

#include <algorithm>

#include "project/ValueForms.h"

namespace spin {

std::optional<QString> step(const QString& text, int direction, int minimum, int maximum, int increment)
{
    const std::optional<int> value = parseWholeNumber(text);
    if (!value)
        return std::nullopt;
    // Widened to 64 bits so that 2147483647 + 1 clamps to the maximum instead of overflowing int.
    const qint64 next = qint64(*value) + qint64(direction) * increment;
    return QString::number(std::clamp<qint64>(next, minimum, maximum));
}

std::optional<QString> corrected(const QString& text, int minimum, int maximum)
{
    const std::optional<int> value = parseWholeNumber(text);
    if (!value || (*value >= minimum && *value <= maximum))
        return std::nullopt;
    return QString::number(std::clamp(*value, minimum, maximum));
}

} // namespace spin
