// Bytes as "SavedGame.json": loading never crashes, and whatever the file held
// the game ends with a record it can use and a readable save on disk.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FuzzFolder.h"
#include "platform/engine/Debug.h"
#include "platform/storage/DataFolder.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = fuzzsupport::FreshFolder();
    platform::DataFolder::SetOverride(folder);
    fuzzsupport::WriteBytes("SavedGame.json",
                            std::string_view(reinterpret_cast<const char*>(data), size));

    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    if (!SaveData::Instance) std::abort();

    // The load leaves a sealed record behind: loading it again changes nothing.
    const std::string first = SaveLoad::SaveObjectJSON();
    SaveLoad::LoadProgress();
    if (!SaveData::Instance || SaveLoad::SaveObjectJSON() != first) std::abort();
    return 0;
}
