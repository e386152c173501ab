#include "platform/storage/GameDataFolder.h"

#include <system_error>

namespace platform {

std::vector<std::filesystem::path> GameDataFolderCandidates() {
    std::vector<std::filesystem::path> places;
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && program.has_parent_path()) {
        const std::filesystem::path folder = program.parent_path();
        places.push_back(folder / "data");
        places.push_back((folder / ".." / "share" / "zombietown" / "data").lexically_normal());
    }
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
    return places.empty() ? std::filesystem::path("data") : places.front();
}

}  // namespace platform
