#pragma once
// The player's coin balance, kept in the stored preference "coins" and
// credited by read-modify-write at the moment of the event.
#include <cstdint>

class CoinBalance {
public:
    // Reads "coins" (0 when absent), adds, stores at once; returns the stored total.
    // A sum past the 32-bit range stops at its end instead of wrapping around
    // to a negative balance.
    static int32_t Add(int32_t amount);
};
