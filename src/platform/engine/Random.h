#pragma once
// The one shared random generator. Seeded from the command line or the clock;
// integer ranges exclude the maximum, Value() is a float in [0, 1] with both ends.
#include <cstdint>

namespace engine {

class Random {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    static void Seed(uint32_t seed);
    static uint32_t CurrentSeed();
    static int Range(int minInclusive, int maxExclusive);  // min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static uint32_t NextU32();
};

}  // namespace engine
