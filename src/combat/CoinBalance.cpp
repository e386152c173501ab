/*
 * Credits coins straight to the stored preference, holding no balance in the class.
 */
#include "combat/CoinBalance.h"

#include <algorithm>

#include "platform/prefs/Preferences.h"
#include "state/PrefKeys.h"

int32_t CoinBalance::Add(int32_t amount) {
    // Widened before adding, so 2147483647 + 1 clamps to 2147483647.
    const int64_t sum = static_cast<int64_t>(platform::Preferences::GetInt(PrefKeys::Coins)) + amount;
    const auto total = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    platform::Preferences::SetInt(PrefKeys::Coins, total);
    return total;
}
