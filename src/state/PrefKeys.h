#pragma once
// Every stored-preference key the game reads or writes, letter for letter.
// All values are integers; an absent key reads as 0.
#include <cassert>
#include <string_view>

namespace PrefKeys {

inline constexpr std::string_view Coins = "coins";                // the player's coin balance
inline constexpr std::string_view Currentlevel = "Currentlevel";  // highest unlocked level, from 1; spelled as stored: docs/glossary.md
inline constexpr std::string_view Vlis = "vlis";                  // 1 once the level selection was entered
inline constexpr std::string_view SelectedGun = "SelectedGun";    // gun index to carry into the next level
inline constexpr std::string_view Muted = "Muted";                // 1 means all game sound is off

// "Gun" followed by the gun index: 1 means gun k is owned.
inline constexpr int GunCount = 8;
inline constexpr std::string_view Gun[GunCount] = {"Gun0", "Gun1", "Gun2", "Gun3", "Gun4", "Gun5", "Gun6", "Gun7"};

constexpr std::string_view GunKey(int k) {
    assert(k >= 0 && k < GunCount && "GunKey: the game has guns 0 to 7 only");
    return k >= 0 && k < GunCount ? Gun[k] : std::string_view{};
}

}  // namespace PrefKeys
