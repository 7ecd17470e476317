/*
 * Keeps the transition list as one fixed table in name order. A row's position is what selection
 * bits, pick lists and selection indexes count, and its effect number is a separate value the
 * pictures draw. The functions translate between row positions, effect numbers and selection bits.
 * The pick list stores each ticked row minus one, so nextSelectionIndex applied to an entry gives
 * the row back.
 */
#include "transitions/EffectTable.h"

namespace effects {

namespace {

// Row numbers follow from position: "Fold up" is row 36 and "None" row 37, matching EmptyPickIndex
// and NoneRow, so inserting or reordering a row changes what those constants and every selection
// bit refer to.
const std::array<EffectRow, RowCount> kRows = {{
    {"Blinds horizontal", 7, true},
    {"Blinds vertical", 8, true},
    {"Box in", 5, true},
    {"Box out", 6, true},
    {"Cover center horizontal in", 92, false},
    {"Cover center horizontal out", 93, false},
    {"Cover center vertical in", 94, true},
    {"Cover center vertical out", 95, true},
    {"Cover down", 84, false},
    {"Cover left", 85, false},
    {"Cover left down", 88, false},
    {"Cover left up", 89, false},
    {"Cover right", 86, false},
    {"Cover right down", 90, false},
    {"Cover right up", 91, false},
    {"Cover up", 87, false},
    {"Crop left down", 120, true},
    {"Crop left up", 121, false},
    {"Crop right down", 122, true},
    {"Crop right up", 123, false},
    {"Cut", 131, false},
    {"Cut through black", 132, false},
    {"Dissolve", 9, true},
    {"Dissolve horizontal", 10, true},
    {"Dissolve vertical", 11, true},
    {"Expand center", 69, false},
    {"Expand left down", 65, false},
    {"Expand left up", 66, false},
    {"Expand right down", 67, false},
    {"Expand right up", 68, false},
    {"Fade through black", 133, false},
    {"Fold center horizontal", 40, false},
    {"Fold center vertical", 41, false},
    {"Fold down", 36, false},
    {"Fold left", 37, false},
    {"Fold right", 38, false},
    {"Fold up", 39, false},
    {"None", 130, false},
    {"Pour down", 14, true},
    {"Pour left", 15, false},
    {"Pour right", 16, false},
    {"Pour up", 17, true},
    {"Push down", 80, false},
    {"Push left", 81, false},
    {"Push right", 82, false},
    {"Push up", 83, false},
    {"Quad cover", 18, false},
    {"Quad expand", 25, false},
    {"Quad fold", 23, false},
    {"Quad fold copy", 24, false},
    {"Quad shrink", 26, false},
    {"Quad shrink copy", 27, false},
    {"Quad uncover", 19, false},
    {"Quad unfold", 22, true},
    {"Quad wipe in", 20, true},
    {"Quad wipe out", 21, true},
    {"Shape broad star", 30, true},
    {"Shape lens 1", 32, true},
    {"Shape lens 2", 33, true},
    {"Shape parallelogram", 31, true},
    {"Shape sawtooth", 28, true},
    {"Shape spiral anticlockwise", 35, true},
    {"Shape spiralclockwise", 34, true},
    {"Shape star bust", 29, true},
    {"Shrink center", 64, false},
    {"Shrink left down", 60, false},
    {"Shrink left up", 61, false},
    {"Shrink right down", 62, false},
    {"Shrink right up", 63, false},
    {"Skip diagonals", 3, true},
    {"Skip diagonal squares", 4, true},
    {"Skip horizontal", 0, true},
    {"Skip rectangles", 2, true},
    {"Skip verticalical", 1, true},
    {"Squash center horizontal", 52, false},
    {"Squash center vertical", 53, false},
    {"Squash down", 48, false},
    {"Squash left", 49, false},
    {"Squash right", 50, false},
    {"Squash up", 51, false},
    {"Uncover center horizontal in", 104, true},
    {"Uncover center horizontal out", 105, true},
    {"Uncover center vertical in", 106, false},
    {"Uncover center vertical out", 107, false},
    {"Uncover down", 96, false},
    {"Uncover left", 97, false},
    {"Uncover left down", 100, false},
    {"Uncover left up", 101, false},
    {"Uncover right", 98, false},
    {"Uncover right down", 102, false},
    {"Uncover right up", 103, false},
    {"Uncover up", 99, false},
    {"Unfold center horizontal", 46, false},
    {"Unfold center vertical", 47, false},
    {"Unfold down", 42, false},
    {"Unfold left", 43, false},
    {"Unfold right", 44, false},
    {"Unfold up", 45, false},
    {"Unsquash center horizontal", 58, false},
    {"Unsquash center vertical", 59, false},
    {"Unsquash down", 54, false},
    {"Unsquash left", 55, false},
    {"Unsquash right", 56, false},
    {"Unsquash up", 57, false},
    {"Wind in", 12, true},
    {"Wind out", 13, true},
    {"Wipe anticlockwise", 129, true},
    {"Wipe center horizontal in", 124, true},
    {"Wipe center horizontal out", 125, true},
    {"Wipe center vertical in", 126, false},
    {"Wipe center vertical out", 127, false},
    {"Wipe clockwise", 128, true},
    {"Wipe down", 108, true},
    {"Wipe left", 109, false},
    {"Wipe left down", 112, false},
    {"Wipe left up", 113, false},
    {"Wipe rect left down", 116, true},
    {"Wipe rect left up", 117, true},
    {"Wipe rect right down", 118, true},
    {"Wipe rect right up", 119, true},
    {"Wipe right", 110, false},
    {"Wipe right down", 114, false},
    {"Wipe right up", 115, false},
    {"Wipe up", 111, true},
    {"Zoom down", 72, false},
    {"Zoom in", 70, false},
    {"Zoom left", 73, false},
    {"Zoom left down", 76, false},
    {"Zoom left up", 77, false},
    {"Zoom out", 71, false},
    {"Zoom right", 74, false},
    {"Zoom right down", 78, false},
    {"Zoom right up", 79, false},
    {"Zoom up", 75, false},
}};

} // namespace

// Hands out the same array the lookups below read, by reference, with no copy per call.
const std::array<EffectRow, RowCount>& rows() { return kRows; }

Selection defaultSelection()
{
    Selection selection;
    // Bit r mirrors row r's tickedByDefault flag; the bitset has exactly RowCount bits, one per
    // row.
    for (int r = 0; r < RowCount; ++r)
        selection[static_cast<size_t>(r)] = kRows[static_cast<size_t>(r)].tickedByDefault;
    return selection;
}

int effectNumberOfRow(int row)
{
    // A row outside 0..RowCount-1 yields None's effect number, so a bad row draws the new picture
    // without a transition.
    if (row < 0 || row >= RowCount)
        return NoneEffectNumber;
    return kRows[static_cast<size_t>(row)].effectNumber;
}

int rowOfEffectNumber(int effectNumber)
{
    // Scans in row order, and the first row carrying the number wins; a number no row carries
    // gives -1.
    for (int r = 0; r < RowCount; ++r)
        if (kRows[static_cast<size_t>(r)].effectNumber == effectNumber)
            return r;
    return -1;
}

QString countText(const Selection& selection)
{
    // Counts the set bits: with 43 rows ticked the text is "43 random effects selected".
    return QString::number(selection.count()) + QStringLiteral(" random effects selected");
}

// Examples: -1 gives 0, 5 gives 6, 133 gives 0, and both 200 and -7 give 0.
int nextSelectionIndex(int index)
{
    // Past the last row the sequence wraps; an index out of range counts as -1.
    if (index < -1 || index >= RowCount - 1)
        return 0;
    return index + 1;
}

std::vector<int> pickList(const Selection& selection)
{
    std::vector<int> pick;
    // Ticked rows 0 and 5 give {-1, 4}; nextSelectionIndex maps those back to 0 and 5, so row 0's
    // entry of -1 is a valid index.
    for (int r = 0; r < RowCount; ++r)
        if (selection[static_cast<size_t>(r)])
            pick.push_back(r - 1);
    // Empty when nothing is ticked, which pickSelectionIndex turns into EmptyPickIndex.
    return pick;
}

} // namespace effects
