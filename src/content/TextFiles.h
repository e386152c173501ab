#pragma once
// The words on screen as data: text/en.json and text/de.json, each one JSON
// object from text key to words ({"common.play": "PLAY", ...}). en.json holds
// every key of TextKeys() and no other; another language holds any of them,
// and the words of the other data files by their own keys (ObjectiveKey,
// GunTextKey), whose English stays in those files. A key another language
// lacks is shown in English (platform/text/Texts.h).
#include <string>
#include <vector>

#include "platform/data/DataCheck.h"
#include "platform/text/Texts.h"

namespace content {

struct GameData;

// The languages of the game, English first; each is the file text/<language>.json.
const std::vector<std::string>& TextLanguages();

// Every key the game asks text/en.json for.
const std::vector<std::string>& TextKeys();

// "levels.07.objectives.2": objective `objective` (from 1) of level `level`.
std::string ObjectiveKey(int level, int objective);
// "levels.01.title": the name of a level's place (from 1), shown on the level map.
std::string LevelTitleKey(int level);
// "guns.Gun3.title", "guns.Gun3.info": a shop gun's (from 0) title or description.
std::string GunTextKey(size_t shopGun, const char* field);

// Checks one language's file against the keys, the English table (empty while reading English) and the
// data read so far (its levels and guns), and gives its table; problems name `file` and the line.
platform::TextTable ReadTextFile(const platform::data::JsonValue& root, const std::string& file,
                                 const std::string& language, const GameData& data,
                                 const platform::TextTable& english, platform::data::Problems& problems);

}  // namespace content
