/*
 * Gives reward types their printable names.
 */
#include "level/LevelRecords.h"

std::optional<std::string_view> RewardTypeName(RewardTypes type) {
    switch (type) {
        case RewardTypes::Coins: return "Coins";
        case RewardTypes::Other: return "Other";
    }
    // Reached by an int cast to the type without a matching enumerator.
    return std::nullopt;
}
