#pragma once

// Which slide comes next in a slide show.
namespace slideshow {

// "In order": one on, from the last back to the first.
inline int nextInOrder(int index, int count) { return index + 1 >= count ? 0 : index + 1; }

// "Random": a uniform draw from 0..count-1 that never repeats `previous`
// (count must be at least 2). `uniform(n)` returns a number in 0..n-1.
template <typename UniformIndex>
int drawRandom(int previous, int count, UniformIndex&& uniform)
{
    int index = uniform(count);
    while (index == previous)
        index = uniform(count);
    return index;
}

// The selection index the test window uses for every "Random" change: the
// transition is then row 7, "Cover center vertical out".
constexpr int RandomTestSelectionIndex = 6;

} // namespace slideshow
