#pragma once
// The score and wave counters are 32-bit and the console can set them (and
// the level number) to anything: a step past either end stops there instead
// of overflowing.
#include <algorithm>
#include <cstdint>

inline int32_t SaturatingAdd(int32_t value, int64_t step) {
    return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(value) + step, INT32_MIN, INT32_MAX));
}
