/*
 * Works out the player's data folder once, creates it and keeps the answer for later calls. Get()
 * does this on first use, and Usable() and Join() go through it, so whichever runs first creates
 * the folder. Setting an override or resetting only forgets the cached path; the disk is untouched
 * until the next Get().
 */
#include "platform/storage/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>

#include "platform/engine/Debug.h"

namespace platform {
namespace {

std::filesystem::path overridePath;
std::optional<std::filesystem::path> resolved;
// Meaningful only while resolved holds a path: Get() rewrites both together.
bool usable = true;

// Unset and empty variables look alike to callers, so an empty HOME falls through to the passwd
// entry.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::filesystem::path HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    // A service account may run without HOME; its passwd entry still names a home.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    return {};
}

std::filesystem::path Resolve() {
    if (!overridePath.empty()) return overridePath;
    if (std::string dir = Env("ZOMBIETOWN_DATA_DIR"); !dir.empty()) return dir;
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (std::filesystem::path xdg = Env("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute()) return xdg / "zombietown";
    std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        engine::Debug::LogError("No home folder found (HOME is not set); keeping game data in ./zombietown");
        return std::filesystem::path(".") / "zombietown";
    }
    return home / ".local" / "share" / "zombietown";
}

}  // namespace

void DataFolder::ResetForNewProcess() {
    overridePath.clear();
    resolved.reset();
}

void DataFolder::SetOverride(const std::filesystem::path& path) {
    overridePath = path;
    resolved.reset();
}

const std::filesystem::path& DataFolder::Get() {
    if (!resolved) {
        resolved = Resolve();
        // With an error_code, a failed creation is reported here instead of thrown; a folder that
        // already exists is no error.
        std::error_code ec;
        std::filesystem::create_directories(*resolved, ec);
        usable = !ec;
        if (ec)
            engine::Debug::LogError("Could not create the data folder " + resolved->string() + ": " + ec.message() +
                                    "; playing on with progress and preferences in memory, nothing of this run "
                                    "will be stored");
    }
    return *resolved;
}

bool DataFolder::Usable() {
    // Called for its side effect: usable is stale until the folder has been resolved and created.
    Get();
    return usable;
}

std::string DataFolder::Join(std::string_view name) { return (Get() / name).string(); }

}  // namespace platform
