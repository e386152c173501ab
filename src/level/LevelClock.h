#pragma once
// Arithmetic of the level's time limit and its display, safe for any number a
// level record or a long count-down can hold.
#include <string>

#include "level/LevelRecords.h"

namespace LevelClock {

// Minutes * 60 + Seconds of the record, without integer overflow.
float LimitSeconds(const Level_Data& level);

// Truncates toward zero like an integer cast, but clamps to the int range and
// reads NaN as 0 instead of leaving the result undefined.
int Truncate(float value);

// At least two digits, zero-padded, a minus sign in front of negatives: 5 -> "05", -1 -> "-01".
std::string TwoDigits(int value);

}  // namespace LevelClock
