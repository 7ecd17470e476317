#pragma once

#include <optional>

// Moving the selected entry of a list one place: the index it trades places
// with, or nothing when it stays (first entry up, last entry down, no selection).
namespace listmoves {

inline std::optional<int> upTarget(int selected)
{
    if (selected > 0)
        return selected - 1;
    return std::nullopt;
}

inline std::optional<int> downTarget(int selected, int count)
{
    if (selected >= 0 && selected < count - 1)
        return selected + 1;
    return std::nullopt;
}

} // namespace listmoves
