/*
 * Caches tables and numbers shared by the threads drawing one frame. One mutex guards both maps
 * and stays held while the maker runs, so a second band asking for the same key waits and then
 * finds the entry. Tables are evicted least recently used, and all numbers are dropped at once
 * when 64 are held. The static helpers take no lock and derive everything from a seed.
 */
#include "transitions/EffectCache.h"

#include <algorithm>
#include <numeric>

namespace transitions {

namespace {

uint64_t splitMix(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

const std::vector<uint32_t>& EffectCache::table(const CacheKey& key,
                                                const std::function<std::vector<uint32_t>()>& make)
{
    const std::lock_guard lock(mutex_);
    // Every call ticks the clock, so the entry with the smallest lastUse is the one asked for
    // longest ago.
    ++clock_;
    auto found = tables_.find(key);
    if (found == tables_.end()) {
        if (tables_.size() >= MaxTables) {
            auto oldest = std::min_element(tables_.begin(), tables_.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            tables_.erase(oldest);
        }
        found = tables_.emplace(key, Entry{make(), 0}).first;
    }
    found->second.lastUse = clock_;
    return found->second.values;
}

double EffectCache::number(const CacheKey& key, const std::function<double()>& make)
{
    const std::lock_guard lock(mutex_);
    auto found = numbers_.find(key);
    if (found != numbers_.end())
        return found->second;
    if (numbers_.size() >= 64)
        numbers_.clear();
    return numbers_.emplace(key, make()).first->second;
}

std::vector<uint32_t> EffectCache::permutation(uint32_t count, uint64_t seed)
{
    std::vector<uint32_t> values(count);
    std::iota(values.begin(), values.end(), 0u);
    uint64_t state = seed;
    for (uint32_t i = count; i > 1; --i) {
        // The top 32 bits of the mix times i, shifted down, fall in 0..i-1: for i = 10 and top
        // bits 2^31, j = 5.
        const uint32_t j = static_cast<uint32_t>(((splitMix(state) >> 32) * i) >> 32);
        std::swap(values[i - 1], values[j]);
    }
    return values;
}

double EffectCache::noise(uint64_t index, uint64_t seed)
{
    uint64_t state = seed ^ (index * 0xD1B54A32D192ED03ull);
    return static_cast<double>(splitMix(state) >> 11) * (1.0 / 9007199254740992.0);
}

} // namespace transitions
