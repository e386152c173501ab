/*
 * Picks the folder the game's data is read from by testing each candidate for a marker file; the
 * answer is not kept, so each call asks the disk again.
 */
#include "platform/storage/GameDataFolder.h"

#include <system_error>

#include "platform/storage/GameFiles.h"

namespace platform {

std::vector<std::filesystem::path> GameDataFolderCandidates() {
    // The places of the game's own files (GameFiles.h), then the source tree.
    std::vector<std::filesystem::path> places = GameFileCandidates(ProgramDir(), "");
    for (std::filesystem::path& place : places) place = place.lexically_normal();
#ifdef ZT_SOURCE_DATA_DIR
    places.emplace_back(ZT_SOURCE_DATA_DIR);
#endif
    return places;
}

std::filesystem::path GameDataFolder(std::string_view marker) {
    const std::vector<std::filesystem::path> places = GameDataFolderCandidates();
    for (const std::filesystem::path& folder : places) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(folder / marker, ec)) return folder;
    }
    // An unreadable program folder gives no candidates, so without ZT_SOURCE_DATA_DIR the list is
    // empty and front() would be undefined.
    return places.empty() ? std::filesystem::path("data") : places.front();
}

}  // namespace platform
