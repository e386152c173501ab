#pragma once
// Preferences kept in "prefs.sqlite3" in a given folder. Every row is read into
// memory at open, so reads cost no SQL; every set is written through at once,
// so a crash of the game never loses a set that returned. A row whose value is
// not a 32-bit integer is skipped with a warning and left in the file. A file
// that is not a database or fails its integrity check is moved aside (never
// deleted) and a fresh one started. A symbolic link at the file's own name
// (links above it, in the folder's path, are fine), anything that is not a
// regular file, or a database of another program (other tables without ours,
// ours of another shape, or triggers, views or indexes of its own) is left
// alone. An open that fails removes the -wal, -shm and -journal files it made. Where the file can be read but not written (read-only
// folder, full disk) it is read read-only and this run's sets stay in memory;
// when nothing can be opened the store works from memory for the whole run.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    // One transaction: a set that fails inside it, or a commit that fails,
    // rolls back every set of the batch on disk (memory keeps them), one error line.
    void BeginBatch() override;
    void EndBatch() override;

    // False when the store fell back to memory only.
    bool IsPersistent() const { return db_ != nullptr; }
    // False also when the file was opened read-only.
    bool IsWritable() const { return upsert_ != nullptr; }
    const std::string& Path() const { return path_; }

private:
    // NotOurs: leave the file as it is. Failed: the disk or the folder is in the way.
    enum class Outcome { Opened, Damaged, NotOurs, Failed };
    enum class Mode { ReadWrite, ReadOnly, Immutable };
    struct Attempt {
        Attempt(Outcome what, std::string why) : outcome(what), reason(std::move(why)) {}
        Outcome outcome;
        std::string reason;
        std::vector<std::string> skippedKeys;  // rows left out of the cache
        std::size_t moreSkipped = 0;           // beyond those named
    };

    // What the attempts of one open have learnt of the file and its companions.
    struct KnownFiles;

    Attempt TryOpen(Mode mode, KnownFiles& known);
    // fresh: the file and its companions were not there before this attempt.
    Attempt OpenChecked(Mode mode, bool fresh);
    Attempt Check(bool writable, bool fresh);
    Attempt Inspect(bool& haveTable, MemoryPreferenceStore& loaded);
    Attempt SqlFailure(int rc) const;
    int RunAll(const char* sql);  // every row stepped over; SQLITE_OK or the first error
    void ReportSkippedRows(const Attempt& opened) const;
    void Close();
    bool MoveAside(KnownFiles& known, std::string& aside, std::string& reason);

    bool RunSql(const char* sql);

    std::string path_;
    MemoryPreferenceStore cache_;
    int batchDepth_ = 0;
    bool batchFailed_ = false;  // the disk refused a set or the start of this batch
    std::size_t batchSets_ = 0;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace platform
