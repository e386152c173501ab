#pragma once
// Writes SaveData::Instance to "SavedGame.json" in the data folder and reads it
// back, guarded by a SHA-256 digest of the record's own JSON text. A record
// whose values were edited is reset to the defaults; a file that is not a save
// record at all (not JSON, wrong member types, too large) is first kept as
// "SavedGame.json.damaged-YYYYMMDD-HHMMSS". Temporaries of an interrupted save
// are swept at the first load of a run.
// Nothing here throws; every failure is a log line and the game goes on.
#include <string>
#include <string_view>

#include "state/SaveData.h"

class SaveLoad {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    SaveLoad() = delete;

    static std::string GetSavePath();
    // A copy of Instance's values with an empty digest (the defaults when there is no Instance).
    static SaveData SaveObjectCreator();
    // The pretty-printed JSON text of SaveObjectCreator(), as the digest sees it.
    static std::string SaveObjectJSON();
    // SHA-256 of the text as 64 lower-case hexadecimal digits.
    static std::string HashGenerator(std::string_view saveContent);

    // Digests Instance and writes it crash-safe; a failed write leaves the old file.
    static void SaveProgress();
    // Overlays the file onto Instance and verifies it, or writes a new game.
    static void LoadProgress();
    // Removes the file if there is one.
    static void DeleteProgress();
};
