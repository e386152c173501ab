#pragma once
// Preferences kept in "prefs.sqlite3" in a given folder. Every row is read into
// memory at open, so reads cost no SQL; every set is written through at once,
// so a crash of the game never loses a set that returned. A damaged database is
// moved aside (never deleted) and a fresh one started; when no database can be
// opened at all the store keeps working from memory for the rest of the run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/prefs/MemoryPreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferenceStore : public IPreferenceStore {
public:
    explicit SqlitePreferenceStore(const std::filesystem::path& folder);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    using IPreferenceStore::GetInt;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    bool HasKey(std::string_view key) const override;

    // False when the store fell back to memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

private:
    enum class Outcome { Opened, Damaged, Failed };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };

    Attempt TryOpen();
    Attempt Check();
    void Close();
    bool MoveAside(std::string& aside, std::string& reason);

    std::string path_;
    MemoryPreferenceStore cache_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
