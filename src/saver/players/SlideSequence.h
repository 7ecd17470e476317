#pragma once

#include <deque>
#include <functional>
#include <vector>

struct Project;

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

// A number in 0..n-1.
using UniformIndex = std::function<int(int)>;
// Uniform, from the program's random generator, seeded from the clock.
int uniformRandom(int n);

// Shuffled rounds: each round shows every slide once in a new random order, and never starts
// with the slide that ended the round before (with two slides the two alternate).
class ShuffledRounds {
public:
    ShuffledRounds(int count, UniformIndex uniform);
    int next();

private:
    void shuffleRound();

    int count_;
    UniformIndex uniform_;
    std::vector<int> round_;
    size_t position_ = 0;
};

// The slides of a show in the order its project asks for, for one screen or for every screen
// of a run. Each screen takes its slides through its own seat. With `perScreen` the screens
// deal the order out between them: at each change the first screen takes the next slide, the
// second the one after it, and so on. Otherwise every screen shows the same slide. A seat can
// look changes ahead, so its picture can be decoded before it is due.
class SlideSequence {
public:
    enum class Rule { InOrder, Random, Shuffle };

    SlideSequence(Rule rule, int count, UniformIndex uniform, bool perScreen = false);
    // The rule, the slide count and the screens' sharing of the project.
    static SlideSequence forProject(const Project& project, UniformIndex uniform);

    Rule rule() const { return rule_; }
    int addSeat(); // a screen joins; returns its seat

    int next(int seat);       // the seat's next slide
    // The slide that the seat's next call of next() returns, or with `ahead` the one that many
    // calls after it.
    int peek(int seat, int ahead = 0);

private:
    long long positionOf(int seat, long long change) const;
    int at(long long position);
    int draw();
    void forgetPassed();

    Rule rule_;
    int count_;
    UniformIndex uniform_;
    bool perScreen_;
    ShuffledRounds shuffled_;
    int last_ = 0; // the slide drawn last; the show starts at the first slide
    std::deque<int> drawn_;   // the order from position `first_` on
    long long first_ = 0;
    std::vector<long long> changes_; // how many slides each seat has taken
};

} // namespace slideshow
