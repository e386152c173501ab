#pragma once
// The save record: per-mode level counters, the current mode, a coin field and
// the notification flag, with the digest that guards it against hand-editing.
// The fields are declared in the order they are written to the save file.
#include <cstdint>
#include <memory>
#include <string>

class SaveData {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    // Every field at its default.
    SaveData() = default;
    // The copy step's constructor: the defaults, then these values; the digest stays empty.
    SaveData(int32_t levels, int32_t coins, int32_t modes, int32_t levels2, int32_t levels3, int32_t levels4,
             int32_t levels5, bool notified);

    int32_t Level = 1;  // level counter of mode 1
    int32_t Level2 = 1;
    int32_t level3 = 1;
    int32_t level4 = 1;
    int32_t level5 = 1;
    int32_t Coins = 0;  // stored and copied; the coin balance itself is the "coins" preference
    int32_t Modes = 2;  // current game mode 1..5, choosing which counter advances
    std::string hashOfSaveData;
    bool Notified = false;  // the reminder notifications have been scheduled

    bool operator==(const SaveData&) const = default;

    // The level counter of the current mode (Level for Modes 1, Level2 for 2,
    // level3 to level5 for 3 to 5): the one a won level advances and the
    // weapon selection's level lock reads. Null for any other mode.
    int32_t* ModeLevel();
    const int32_t* ModeLevel() const { return const_cast<SaveData*>(this)->ModeLevel(); }

    // The one working copy shared by all scenes; null until the first scene creates it.
    static std::unique_ptr<SaveData> Instance;
};
