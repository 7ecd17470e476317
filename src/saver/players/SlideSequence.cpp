/*
 * Produces the order of a show's slides and shares it among screens. SlideSequence draws slides
 * lazily into a deque keyed by absolute position. Each seat's change count maps to a position,
 * at() draws until that position exists, and forgetPassed() drops the front once every seat is
 * past it. Shuffle draws come from ShuffledRounds, which deals one random permutation per round.
 */
#include "saver/players/SlideSequence.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include <QRandomGenerator>

#include "project/Project.h"

namespace slideshow {

int uniformRandom(int n) { return int(QRandomGenerator::global()->bounded(n)); }

ShuffledRounds::ShuffledRounds(int count, UniformIndex uniform) : count_(count), uniform_(std::move(uniform)) {}

int ShuffledRounds::next()
{
    if (position_ >= round_.size())
        shuffleRound();
    return round_[position_++];
}

void ShuffledRounds::shuffleRound()
{
    // Read before the round is rebuilt, so the new round can avoid starting with it; -1 on the
    // first round matches no slide.
    const int ended = round_.empty() ? -1 : round_.back();
    round_.resize(size_t(std::max(count_, 1)));
    std::iota(round_.begin(), round_.end(), 0);
    // Fisher–Yates shuffle: position i swaps with a uniform pick from 0..i.
    for (int i = int(round_.size()) - 1; i > 0; --i)
        std::swap(round_[size_t(i)], round_[size_t(uniform_(i + 1))]);
    // The slide that ended the last round changes places with one of the others.
    if (round_.size() > 1 && round_.front() == ended)
        std::swap(round_.front(), round_[size_t(1 + uniform_(int(round_.size()) - 1))]);
    position_ = 0;
}

SlideSequence::SlideSequence(Rule rule, int count, UniformIndex uniform, bool perScreen)
    : rule_(rule), count_(count), uniform_(std::move(uniform)), perScreen_(perScreen), shuffled_(count, uniform_)
{
}

SlideSequence SlideSequence::forProject(const Project& project, UniformIndex uniform)
{
    const Rule rule = project.Show.order == ShowOrder::Shuffle ? Rule::Shuffle
                      : project.SlideOrder == 0                ? Rule::InOrder
                                                               : Rule::Random;
    return SlideSequence(rule, int(project.Slides.size()), std::move(uniform),
                         project.Show.monitors == MonitorSlides::Different);
}

int SlideSequence::addSeat()
{
    changes_.push_back(0);
    return int(changes_.size()) - 1;
}

long long SlideSequence::positionOf(int seat, long long change) const
{
    // With perScreen, change c of seat s is position c × seats + s. With 3 seats, seat 1's change
    // 2 is position 7. Otherwise every seat reads position c.
    return perScreen_ ? change * (long long)changes_.size() + seat : change;
}

int SlideSequence::next(int seat)
{
    // The post-increment moves the seat on only after its position is read, so forgetPassed keeps
    // that slide until every other seat is past it.
    const int slide = at(positionOf(seat, changes_[size_t(seat)]++));
    forgetPassed();
    return slide;
}

int SlideSequence::peek(int seat, int ahead) { return at(positionOf(seat, changes_[size_t(seat)] + ahead)); }

int SlideSequence::at(long long position)
{
    while (first_ + (long long)drawn_.size() <= position)
        drawn_.push_back(last_ = draw());
    return drawn_[size_t(position - first_)];
}

int SlideSequence::draw()
{
    // With one slide drawRandom would never find an index other than the last one.
    if (count_ < 2)
        return 0;
    switch (rule_) {
    case Rule::InOrder:
        return nextInOrder(last_, count_);
    case Rule::Random:
        return drawRandom(last_, count_, uniform_);
    case Rule::Shuffle:
        return shuffled_.next();
    }
    return 0;
}

// The slides every seat has gone past are dropped.
void SlideSequence::forgetPassed()
{
    // With no seats, needed stays at the end and every drawn slide is dropped.
    long long needed = first_ + (long long)drawn_.size();
    for (size_t seat = 0; seat < changes_.size(); ++seat)
        needed = std::min(needed, positionOf(int(seat), changes_[seat]));
    while (first_ < needed && !drawn_.empty()) {
        drawn_.pop_front();
        ++first_;
    }
}

} // namespace slideshow
