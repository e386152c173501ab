/*
 * Owns the shared save record and maps its current mode to that mode's level counter.
 */
#include "state/SaveData.h"


std::unique_ptr<SaveData> SaveData::Instance;

void SaveData::ResetForNewProcess() { SaveData::Instance.reset(); }

// Coins and modes come before levels2 here, unlike the field order; swapped int32_t arguments
// would still compile.
SaveData::SaveData(int32_t levels, int32_t coins, int32_t modes, int32_t levels2, int32_t levels3, int32_t levels4,
                   int32_t levels5, bool notified)
    : Level(levels),
      Level2(levels2),
      level3(levels3),
      level4(levels4),
      level5(levels5),
      Coins(coins),
      Modes(modes),
      Notified(notified) {}

// The pointer leads into this record and dangles once the record is reset.
int32_t* SaveData::ModeLevel() {
    switch (Modes) {
        case 1: return &Level;
        case 2: return &Level2;
        case 3: return &level3;
        case 4: return &level4;
        case 5: return &level5;
        default: return nullptr;
    }
}
