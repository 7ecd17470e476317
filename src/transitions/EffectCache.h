#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

// Tables that depend only on the frame size and the effect size (random
// ranks of a dissolve, the order of a spiral, the end scale of a shape) are
// made once and kept for the next frames of the same size. The bands of one
// frame drawn on several threads share the cache: a table is made once, by
// the first band that asks, while the others wait for it.
namespace transitions {

struct CacheKey {
    int kind = 0;
    int a = 0, b = 0, c = 0;
    auto operator<=>(const CacheKey&) const = default;
};

class EffectCache {
public:
    // The table for `key`, made by `make` the first time it is asked for. The
    // reference stays valid while the frame that asked is drawn: a new table
    // pushes out only the one used longest ago, and a frame uses few tables.
    const std::vector<uint32_t>& table(const CacheKey& key, const std::function<std::vector<uint32_t>()>& make);
    double number(const CacheKey& key, const std::function<double()>& make);

    // A random permutation of 0..count-1 from a fixed seed: the same on every
    // call and every machine.
    static std::vector<uint32_t> permutation(uint32_t count, uint64_t seed);
    // A fixed pseudo-random number in [0, 1) for `index`.
    static double noise(uint64_t index, uint64_t seed);

private:
    struct Entry {
        std::vector<uint32_t> values;
        uint64_t lastUse = 0;
    };
    static constexpr size_t MaxTables = 8;
    std::map<CacheKey, Entry> tables_;
    std::map<CacheKey, double> numbers_;
    uint64_t clock_ = 0;
    std::mutex mutex_;
};

} // namespace transitions
