#include "platform/engine/Random.h"

#include <random>


namespace engine {
namespace {
constexpr uint32_t kDefaultSeed = 5489u;
struct State {
    std::mt19937 engine{kDefaultSeed};
    uint32_t seed = kDefaultSeed;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Random::ResetForNewProcess() { Random::Seed(kDefaultSeed); }

void Random::Seed(uint32_t seed) {
    S().seed = seed;
    S().engine.seed(seed);
}

uint32_t Random::CurrentSeed() { return S().seed; }

// The raw generator is fixed by the standard; the mappings below are ours, so a
// seed gives the same game on every compiler and library.
uint32_t Random::NextU32() { return static_cast<uint32_t>(S().engine()); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t pick = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(pick));
}

float Random::Value() { return static_cast<float>(static_cast<double>(NextU32()) / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
