#pragma once
// The game's content as data files: levels/01.json ... levels/20.json,
// guns.json, zombies.json, waves.json and text/en.json, text/de.json in the game's data folder
// (platform::GameDataFolder; docs/modding.md describes every field). They
// are read and checked as a whole at start-up; any problem is a line naming
// the file, its line and the field, and a folder with a problem is not used.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/GamePlayLevels.h"
#include "content/Weapons.h"
#include "content/ZombieMode.h"
#include "content/Zombies.h"
#include "platform/data/DataCheck.h"
#include "platform/text/Texts.h"

namespace content {

inline constexpr int kDataLevels = 20;

struct GameData {
    std::vector<LevelRow> levels;      // levels 1 to 20
    std::vector<VariantRow> variants;  // their arenas and wave plans, in the same order
    std::vector<WeaponRow> weapons;    // the weapon list, kit sidearms first
    std::vector<ZombieKind> zombies;
    std::vector<engine::Vec3> pickupSpots;
    std::map<std::string, platform::TextTable> texts;  // by language: text/en.json, text/de.json (TextFiles.h)
};

// Reads and checks every file of `folder` (the base data alone). With
// problems (one or more lines each), `out` is left unspecified and must not
// be used.
bool ReadGameData(const std::filesystem::path& folder, GameData& out, platform::data::Problems& problems);

// Mods: folders `folder`/mods/NAME/ with the base's layout, whose files
// stand in for the base's file by file, taken in name order (a later mod's
// file over an earlier one's). Each is checked with all before it; one with
// problems is skipped, with them (named "mods/NAME/guns.json:14: ..."), and
// the data stays as the mods before it made it.
struct SkippedMod {
    std::string name;
    platform::data::Problems problems;
};
struct ModReport {
    std::vector<std::string> loaded;
    std::vector<SkippedMod> skipped;
};
// The base and its mods. False only when the base itself has problems.
bool ReadGameDataWithMods(const std::filesystem::path& folder, GameData& out, platform::data::Problems& problems,
                          ModReport& mods);

// The data the game plays with. The first call without a LoadGameData before
// it reads the game's data folder; a folder with problems then ends the
// process with their lines on standard error and exit status 1.
const GameData& LoadedGameData();

// Reads `folder` with its mods and, without problems in the base, makes it
// the data the game plays with; `mods` says which mods came in and which
// were skipped. Call before any scene is built: templates keep references
// into it.
bool LoadGameData(const std::filesystem::path& folder, platform::data::Problems& problems,
                  ModReport* mods = nullptr);

// The folder the game reads its data from when not told otherwise.
std::filesystem::path DefaultGameDataFolder();

}  // namespace content
