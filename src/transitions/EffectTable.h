#pragma once

#include <array>
#include <bitset>
#include <vector>

#include <QString>

// The 134 rows of the transition list: the name shown to the user, the effect
// number the transition pictures draw, and whether the row is ticked at start.
namespace effects {

constexpr int RowCount = 134;
constexpr int NoneRow = 37;            // "None": the new picture without a transition
constexpr int EmptyPickIndex = 36;     // selection index used when nothing is ticked (next row: "None")
constexpr int NoneEffectNumber = 130;

struct EffectRow {
    const char* name;
    int effectNumber;
    bool tickedByDefault;
};

using Selection = std::bitset<RowCount>;

const std::array<EffectRow, RowCount>& rows();
Selection defaultSelection();            // the 43 rows ticked at start
int effectNumberOfRow(int row);          // row 0..133
int rowOfEffectNumber(int effectNumber); // -1 when no row draws that number
QString countText(const Selection& selection); // "N random effects selected"
inline const char* initialCountText() { return "Best random effects selected"; }

// Sequence rule of the transition pictures: the next selection index after
// `index` (-1..133, anything else taken as -1), wrapping from 133 to 0.
int nextSelectionIndex(int index);

// Effect pick list: for every ticked row r, in ascending order, the value r - 1.
std::vector<int> pickList(const Selection& selection);

// The selection index a player sets before the next slide: 36 for an empty
// pick list (so the transition is "None"), otherwise a uniformly chosen entry.
// `uniform(n)` returns a number in 0..n-1.
template <typename UniformIndex>
int pickSelectionIndex(const std::vector<int>& pick, UniformIndex&& uniform)
{
    if (pick.empty())
        return EmptyPickIndex;
    return pick[static_cast<size_t>(uniform(static_cast<int>(pick.size())))];
}

} // namespace effects
