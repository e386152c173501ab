#include "state/SaveLoad.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>

#include "platform/crypto/Sha256.h"
#include "platform/engine/Debug.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileStore.h"

namespace {

// ordered_json keeps members in insertion order, which is the file's order and
// so part of what the digest covers.
using Json = nlohmann::ordered_json;

constexpr const char* kFileName = "SavedGame.json";
// The record is a few hundred bytes; anything near this is not a save of ours
// and would only cost memory and time to parse.
constexpr std::size_t kMaxFileBytes = 1u << 20;
// The record is one flat object; unknown members may hold a little structure,
// but nothing deep enough to make a parser or a destructor recurse far.
constexpr int kMaxNesting = 16;

struct IntMember {
    const char* name;
    int32_t SaveData::*field;
};
// In the file's order; "hashOfSaveData" and "Notified" follow.
constexpr IntMember kIntMembers[] = {
    {"Level", &SaveData::Level},   {"Level2", &SaveData::Level2}, {"level3", &SaveData::level3},
    {"level4", &SaveData::level4}, {"level5", &SaveData::level5}, {"Coins", &SaveData::Coins},
    {"Modes", &SaveData::Modes},
};

// Set when a load found a file it could not read: this run must not replace
// what may still be the player's progress with a record it never saw.
bool unreadableAtLoad = false;

// Temporaries of a save cut short by a kill are swept once per run, at the
// first load; the data folder lock makes sure no other game is mid-save.
bool sweptTemporaries = false;

}  // namespace

void SaveLoad::ResetForNewProcess() {
    unreadableAtLoad = false;
    sweptTemporaries = false;
}

namespace {

// The one layout used for the file and for the digest; they must never differ.
std::string Serialize(const SaveData& record) {
    Json json = Json::object();
    for (const IntMember& member : kIntMembers) json[member.name] = record.*member.field;
    json["hashOfSaveData"] = record.hashOfSaveData;
    json["Notified"] = record.Notified;
    return json.dump(4, ' ', false, Json::error_handler_t::replace);
}

// Counts brackets outside strings, so a hostile file is refused before the
// parser ever sees it.
bool NestingWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

// Only integers written as integers and inside 32 bits: a 1.0, a true or a
// 4294967297 must not pass as 1.
bool ReadInt32(const Json& value, int32_t& out) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
        out = static_cast<int32_t>(v);
        return true;
    }
    return false;
}

// Every member present replaces its field; absent ones keep what the caller
// set. Anything that is not this record changes nothing and says why.
std::string Overlay(const std::string& text, SaveData& record) {
    if (!NestingWithin(text, kMaxNesting)) return "nested deeper than a save record";
    Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) return "not JSON";
    if (!doc.is_object()) return "not a JSON object";

    SaveData result = record;
    for (const IntMember& member : kIntMembers) {
        auto it = doc.find(member.name);
        if (it != doc.end() && !ReadInt32(*it, result.*member.field))
            return std::string("\"") + member.name + "\" is not a 32-bit integer";
    }
    if (auto it = doc.find("hashOfSaveData"); it != doc.end()) {
        if (!it->is_string()) return "\"hashOfSaveData\" is not a string";
        result.hashOfSaveData = it->get<std::string>();
    }
    if (auto it = doc.find("Notified"); it != doc.end()) {
        if (!it->is_boolean()) return "\"Notified\" is not true or false";
        result.Notified = it->get<bool>();
    }
    record = std::move(result);
    return {};
}

// Digests Instance and writes it; false (with the error logged) when the file
// was not written.
bool WriteInstance(const std::string& path) {
    // Without a data folder nothing can be stored, and its error line said so once.
    if (!platform::DataFolder::Usable()) return false;
    if (unreadableAtLoad) {
        engine::Debug::LogError("Not writing the save file " + path +
                                ": it could not be read when the game loaded, and writing would replace it");
        return false;
    }
    SaveData::Instance->hashOfSaveData = SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON());
    platform::FileResult written = platform::WriteFileAtomic(path, Serialize(*SaveData::Instance));
    if (!written) engine::Debug::LogError("Could not write the save file " + path + ": " + written.reason);
    return written.ok;
}

// The player's bytes are kept under a name of their own before the defaults
// take the file's place; if they cannot be, nothing is written this run.
void SetDamagedFileAside(const std::string& path, const std::string& why) {
    const std::string aside = platform::FreeDamagedName(path);
    if (platform::FileResult moved = platform::Rename(path, aside); !moved) {
        unreadableAtLoad = true;
        engine::Debug::LogError("The save file " + path + " cannot be read as a saved game (" + why +
                                ") and could not be moved to " + aside + ": " + moved.reason +
                                "; playing on with a new game in memory, the file is left as it is");
        return;
    }
    engine::Debug::LogError("The save file " + path + " cannot be read as a saved game (" + why + "); moved it to " +
                            aside + " and starting a new game");
    if (WriteInstance(path)) engine::Debug::Log("New Game Creation Successful --> " + path);
}

}  // namespace

std::string SaveLoad::GetSavePath() { return platform::DataFolder::Join(kFileName); }

SaveData SaveLoad::SaveObjectCreator() {
    if (!SaveData::Instance) return SaveData();
    const SaveData& d = *SaveData::Instance;
    return SaveData(d.Level, d.Coins, d.Modes, d.Level2, d.level3, d.level4, d.level5, d.Notified);
}

std::string SaveLoad::SaveObjectJSON() { return Serialize(SaveObjectCreator()); }

std::string SaveLoad::HashGenerator(std::string_view saveContent) { return platform::Sha256Hex(saveContent); }

void SaveLoad::SaveProgress() {
    if (!SaveData::Instance) {
        engine::Debug::LogError("SaveLoad.SaveProgress called before SaveData.Instance was created; nothing saved");
        return;
    }
    try {
        WriteInstance(GetSavePath());
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Could not save the game: ") + e.what());
    }
}

void SaveLoad::LoadProgress() {
    if (!SaveData::Instance) {
        engine::Debug::LogError("SaveLoad.LoadProgress called before SaveData.Instance was created; nothing loaded");
        return;
    }
    try {
        const std::string path = GetSavePath();
        if (!platform::DataFolder::Usable()) return;  // a new game in memory; see WriteInstance
        if (!sweptTemporaries) {
            sweptTemporaries = true;
            if (int removed = platform::RemoveStaleTemporaries(path); removed > 0)
                engine::Debug::Log("Removed " + std::to_string(removed) +
                                   " temporary save files left by an interrupted save beside " + path);
        }
        platform::ReadResult file = platform::ReadWholeFile(path, kMaxFileBytes);
        if (file.status == platform::ReadStatus::Unreadable) {
            // Not ours to judge: it may be the player's progress behind a
            // permission or a disk fault. Play on with the defaults, touch nothing.
            unreadableAtLoad = true;
            engine::Debug::LogError("Could not read the save file " + path + ": " + file.reason +
                                    "; playing on with a new game in memory, the file is left as it is");
            return;
        }
        unreadableAtLoad = false;
        if (file.status == platform::ReadStatus::Missing) {
            if (WriteInstance(path)) engine::Debug::Log("New Game Creation Successful --> " + path);
            return;
        }
        if (file.status == platform::ReadStatus::TooLarge) return SetDamagedFileAside(path, file.reason);
        if (std::string why = Overlay(file.text, *SaveData::Instance); !why.empty())
            return SetDamagedFileAside(path, why);
        // A sound record whose values do not match its digest was edited: reset it.
        if (HashGenerator(SaveObjectJSON()) != SaveData::Instance->hashOfSaveData) {
            SaveData::Instance.reset();
            SaveData::Instance = std::make_unique<SaveData>();
            DeleteProgress();
            SaveProgress();
            engine::Debug::LogWarning("Save file modification detected, Resetting your progress !");
        }
        engine::Debug::Log("Game Load Successful --> " + path);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Could not load the game: ") + e.what());
    }
}

void SaveLoad::DeleteProgress() {
    try {
        const std::string path = GetSavePath();
        if (!platform::Exists(path)) return;
        platform::FileResult deleted = platform::Delete(path);
        if (!deleted) engine::Debug::LogError("Could not delete the save file " + path + ": " + deleted.reason);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Could not delete the save file: ") + e.what());
    }
}
