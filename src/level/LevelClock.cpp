/*
 * Turns a level's minutes and seconds into a float limit, and times back into clamped ints and
 * padded text.
 */
#include "level/LevelClock.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace LevelClock {

float LimitSeconds(const Level_Data& level) {
    // Widened before multiplying, because Minutes * 60 would overflow a 32-bit int from 35791395
    // minutes on.
    return static_cast<float>(static_cast<int64_t>(level.Minutes) * 60 + static_cast<int64_t>(level.Seconds));
}

int Truncate(float value) {
    if (std::isnan(value)) return 0;
    // 2147483520 is the largest float below 2^31; anything above it saturates.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::string TwoDigits(int value) {
    char buffer[16];
    // Negating the smallest int would overflow; as int64_t it gives 2147483648.
    const int64_t wide = value;
    if (wide < 0)
        std::snprintf(buffer, sizeof buffer, "-%02lld", static_cast<long long>(-wide));
    else
        std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(wide));
    return buffer;
}

}  // namespace LevelClock
