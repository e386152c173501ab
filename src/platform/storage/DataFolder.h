#pragma once
// The game's per-player data folder: the console's --data-dir override, else
// $ZOMBIETOWN_DATA_DIR, else $XDG_DATA_HOME/zombietown, else
// ~/.local/share/zombietown. Created on first use.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

class DataFolder {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    // An empty path drops the override. Takes effect on the next Get().
    static void SetOverride(const std::filesystem::path& path);

    // The resolved folder; the first call after a (re)resolution creates it and
    // logs one error line when that fails. The path is returned all the same.
    static const std::filesystem::path& Get();

    // False when the folder could not be created (a file or an unreadable
    // folder in the way): that error line has said this run stores nothing, so
    // the save, the preferences and the reminders stay in memory without an
    // error line each, and no lock is taken.
    static bool Usable();

    // A file name inside the folder, joined with the platform's path rule.
    static std::string Join(std::string_view name);
};

}  // namespace platform
