#pragma once
// A fresh, empty folder of the process's own, in memory-backed storage
// (/dev/shm) when the system has it, else under the system's temporary
// folder; removed with everything in it when the object ends. A run that must
// not touch the player's data (the autoplay bot) keeps its data here.
#include <filesystem>
#include <string>

namespace platform {

class ScratchFolder {
public:
    // `prefix` starts the folder's name; the rest is made unique by the system.
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    bool ok() const { return !path_.empty(); }  // false when no folder could be made
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace platform
