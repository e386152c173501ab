#include "platform/prefs/SqlitePreferenceStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/storage/FileStore.h"

namespace platform {
namespace {

constexpr const char* kFileName = "prefs.sqlite3";
// SQLite's companions of a database file; a moved-aside database takes them
// along under its new name, so it still opens as the database it was.
constexpr std::array<const char*, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};
const std::vector<std::string> kCompanions(kCompanionSuffixes.begin(), kCompanionSuffixes.end());
constexpr std::size_t kCompanionCount = kCompanionSuffixes.size();
// A table full of odd rows must not flood the log, nor one huge key a line.
constexpr std::size_t kMaxSkippedRowsNamed = 20;
constexpr std::size_t kMaxKeyShown = 200;

// Finalizes on every path out of the checks below.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int PrepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_;
};

// Codes that say the bytes on disk are not a sound database of ours, as opposed
// to the disk, the folder or another process being in the way.
bool IsDamage(int extendedCode) {
    int primary = extendedCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || extendedCode == SQLITE_IOERR_SHORT_READ;
}

// Only what a failed open of ours made: never a folder or a link. True when
// nothing is left at the path.
bool RemoveIfRegular(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return errno == ENOENT;
    return S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0;
}

enum class Seen { Unknown, Absent, Present };

// Looked at once, then known.
bool IsThere(Seen& seen, const std::string& path) {
    if (seen == Seen::Unknown) seen = Exists(path) ? Seen::Present : Seen::Absent;
    return seen == Seen::Present;
}

}  // namespace

// Each attempt and the move aside would otherwise look at the same four names
// again: what an attempt found, made and removed, or moved away, is kept here.
// A companion that was there before a failed attempt is looked at afresh, as
// SQLite may have removed it (a hot journal rolled back).
struct SqlitePreferenceStore::KnownFiles {
    Seen file = Seen::Unknown;
    std::array<Seen, kCompanionCount> companions{Seen::Unknown, Seen::Unknown, Seen::Unknown};
};

SqlitePreferenceStore::SqlitePreferenceStore(const std::filesystem::path& folder)
    : path_((folder / kFileName).string()) {
    KnownFiles known;
    Attempt first = TryOpen(Mode::ReadWrite, known);
    if (first.outcome == Outcome::Opened) {
        ReportSkippedRows(first);
        return;
    }
    if (first.outcome == Outcome::NotOurs) {
        engine::Debug::LogError("The stored preferences " + path_ + " are not the game's (" + first.reason +
                                "); left them as they are and keeping preferences in memory for this run");
        return;
    }
    if (first.outcome == Outcome::Failed) {
        // A read-only folder or a full disk still lets the player's coins and
        // unlocks be read; only the changes of this run are lost.
        for (Mode mode : {Mode::ReadOnly, Mode::Immutable}) {
            Attempt readOnly = TryOpen(mode, known);
            if (readOnly.outcome != Outcome::Opened) continue;
            engine::Debug::LogError("Could not open the stored preferences " + path_ + " for writing: " +
                                    first.reason + "; read them read-only, changes made in this run will not be stored");
            ReportSkippedRows(readOnly);
            return;
        }
        engine::Debug::LogError("Could not open the stored preferences " + path_ + ": " + first.reason +
                                "; keeping preferences in memory for this run");
        return;
    }
    std::string aside, reason;
    if (!MoveAside(known, aside, reason)) {
        engine::Debug::LogError("Stored preferences " + path_ + " are damaged (" + first.reason +
                                ") and could not be moved aside: " + reason +
                                "; keeping preferences in memory for this run");
        return;
    }
    engine::Debug::LogError("Stored preferences " + path_ + " were damaged (" + first.reason + "); moved them to " +
                            aside + " and started afresh");
    Attempt fresh = TryOpen(Mode::ReadWrite, known);
    if (fresh.outcome != Outcome::Opened)
        engine::Debug::LogError("Could not start fresh stored preferences " + path_ + ": " + fresh.reason +
                                "; keeping preferences in memory for this run");
}

void SqlitePreferenceStore::ReportSkippedRows(const Attempt& opened) const {
    for (const std::string& key : opened.skippedKeys)
        engine::Debug::LogWarning("Stored preference \"" + key + "\" in " + path_ +
                                  " is not a 32-bit integer; skipped it and left it in the file as it is");
    if (opened.moreSkipped > 0)
        engine::Debug::LogWarning("Skipped " + std::to_string(opened.moreSkipped) +
                                  " more stored preferences in " + path_ + " that are not 32-bit integers");
}

SqlitePreferenceStore::~SqlitePreferenceStore() { Close(); }

int32_t SqlitePreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    return cache_.GetInt(key, defaultValue);
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const { return cache_.HasKey(key); }

void SqlitePreferenceStore::SetInt(std::string_view key, int32_t value) {
    // Memory first: the game goes on with the new value even when the disk refuses it.
    cache_.SetInt(key, value);
    if (!upsert_) return;
    if (batchDepth_ > 0) {
        ++batchSets_;
        // Its batch is lost on disk already; one more write would only fail the same way.
        if (batchFailed_) return;
    }
    // A null pointer would bind SQL NULL; an empty view may carry one.
    sqlite3_bind_text(upsert_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 2, value);
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        engine::Debug::LogError("Could not store preference \"" + std::string(key) + "\" in " + path_ + ": " +
                                sqlite3_errmsg(db_));
        if (batchDepth_ > 0) batchFailed_ = true;
    }
    // The key's buffer only lives for this call; nothing may point at it afterwards.
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

bool SqlitePreferenceStore::RunSql(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

void SqlitePreferenceStore::BeginBatch() {
    if (batchDepth_++ > 0) return;
    batchFailed_ = false;
    batchSets_ = 0;
    if (!upsert_) return;
    // IMMEDIATE: the write lock now, so no set inside can meet a busy database half-way.
    if (!RunSql("BEGIN IMMEDIATE")) {
        batchFailed_ = true;
        engine::Debug::LogError("Could not start storing preferences in " + path_ + ": " + sqlite3_errmsg(db_) +
                                "; this step's preferences stay in memory for this run");
    }
}

void SqlitePreferenceStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (!upsert_ || sqlite3_get_autocommit(db_)) return;  // memory only, or the start already said why
    std::string why;
    if (batchFailed_) {
        why = "a preference of it could not be stored";
    } else if (!RunSql("COMMIT")) {
        why = sqlite3_errmsg(db_);
    } else {
        return;
    }
    RunSql("ROLLBACK");
    engine::Debug::LogError("Could not store preferences in " + path_ + ": " + why + "; none of the " +
                            std::to_string(batchSets_) + " preferences of this step were stored");
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::TryOpen(Mode mode, KnownFiles& known) {
    // Only the file's own name is checked for a link: a link planted there must
    // not make us write into another program's database, while links above it
    // (a home folder that is a link, --data-dir through one) are the player's
    // business. Opened non-blocking and checked first, so a FIFO there cannot
    // hang the start inside SQLite.
    // The probe also says whether the file is there at all.
    const int probe = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    const int probeError = probe < 0 ? errno : 0;
    if (probeError == ELOOP) return {Outcome::NotOurs, "it is a symbolic link"};
    if (probe >= 0) {
        struct stat info {};
        const bool regular = ::fstat(probe, &info) == 0 && S_ISREG(info.st_mode);
        ::close(probe);
        if (!regular) return {Outcome::NotOurs, S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file"};
        known.file = Seen::Present;
    } else {
        known.file = probeError == ENOENT ? Seen::Absent : Seen::Unknown;
    }
    // Companions this attempt makes go again when it fails; those found are the player's.
    const bool hadFile = IsThere(known.file, path_);
    std::array<bool, kCompanionCount> hadCompanion{};
    for (std::size_t i = 0; i < kCompanionCount; ++i)
        hadCompanion[i] = IsThere(known.companions[i], path_ + kCompanions[i]);
    const bool fresh = !hadFile && std::none_of(hadCompanion.begin(), hadCompanion.end(), [](bool had) { return had; });
    Attempt attempt = OpenChecked(mode, fresh);
    if (attempt.outcome != Outcome::Opened) {
        for (std::size_t i = 0; i < kCompanionCount; ++i)
            known.companions[i] =
                !hadCompanion[i] && RemoveIfRegular(path_ + kCompanions[i]) ? Seen::Absent : Seen::Unknown;
        // A database file made by this attempt holds nothing of the player's.
        if (!hadFile) known.file = RemoveIfRegular(path_) ? Seen::Absent : Seen::Unknown;
    }
    return attempt;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::OpenChecked(Mode mode, bool fresh) {
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path_;
    if (mode == Mode::ReadWrite) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    } else {
        flags |= SQLITE_OPEN_READONLY;
    }
    if (mode == Mode::Immutable) {
        // A WAL database cannot be read plainly where its -shm cannot be made;
        // "immutable" reads the file as it stands. Safe only because the data
        // folder lock keeps every other copy of the game away.
        flags |= SQLITE_OPEN_URI;
        name = "file:";
        for (char c : path_) {
            if (c == '%' || c == '?' || c == '#') {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
                name += escaped;
            } else {
                name += c;
            }
        }
        name += "?immutable=1";
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
        Attempt failed{Outcome::Failed, db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(extended)};
        Close();
        return failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game may hold a write lock for a moment; wait for it
    // rather than mistake it for a broken file.
    sqlite3_busy_timeout(db_, 2000);
    // Closing a connection normally deletes the -wal and -shm files; a file we
    // reject must keep them, as they may hold the player's latest sets.
    int persist = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    Attempt result = Check(mode == Mode::ReadWrite, fresh);
    if (result.outcome != Outcome::Opened) {
        Close();
        return result;
    }
    persist = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    return result;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::SqlFailure(int rc) const {
    return Attempt{IsDamage(rc) ? Outcome::Damaged : Outcome::Failed, sqlite3_errmsg(db_)};
}

int SqlitePreferenceStore::RunAll(const char* sql) {
    Statement stmt(db_, sql);
    if (stmt.PrepareResult() != SQLITE_OK) return stmt.PrepareResult();
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Proves the database ours and sound, and reads every row into `loaded`.
SqlitePreferenceStore::Attempt SqlitePreferenceStore::Inspect(bool& haveTable, MemoryPreferenceStore& loaded) {
    // Everything is checked before anything is written, so a damaged file is
    // moved aside exactly as it was found. One read transaction holds every
    // check: each statement on its own would take its lock afresh and look for
    // a hot -journal and a -wal again.
    if (int rc = RunAll("BEGIN"); rc != SQLITE_OK) return SqlFailure(rc);
    {
        Statement check(db_, "PRAGMA quick_check");
        if (check.PrepareResult() != SQLITE_OK) return SqlFailure(check.PrepareResult());
        int rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return SqlFailure(rc);
        auto first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!first || std::strcmp(first, "ok") != 0)
            return {Outcome::Damaged, std::string("integrity check failed: ") + (first ? first : "no answer")};
    }
    Attempt result{Outcome::Opened, {}};
    bool haveOthers = false;
    std::string ownObject;  // the first trigger, view or index of someone's own, as said
    {
        // One pass over the schema, in its own order: is our table there, is
        // anything but SQLite's own there, and the first trigger, view or index
        // of someone's own beside our table.
        Statement schema(db_,
                         "SELECT type = 'table' AND name = 'prefs', name NOT LIKE 'sqlite!_%' ESCAPE '!', "
                         "type IN ('trigger', 'view') OR "
                         "(type = 'index' AND tbl_name = 'prefs' AND name <> 'sqlite_autoindex_prefs_1'), "
                         "type, name FROM sqlite_master");
        if (schema.PrepareResult() != SQLITE_OK) return SqlFailure(schema.PrepareResult());
        int rc;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            haveTable = haveTable || sqlite3_column_int(schema.get(), 0) != 0;
            haveOthers = haveOthers || sqlite3_column_int(schema.get(), 1) != 0;
            if (ownObject.empty() && sqlite3_column_int(schema.get(), 2) != 0) {
                auto type = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 3));
                auto name = reinterpret_cast<const char*>(sqlite3_column_text(schema.get(), 4));
                std::string shown = name ? std::string(name).substr(0, kMaxKeyShown) : "(null)";
                ownObject = std::string("it has a ") + (type ? type : "schema object") + " of its own, " + shown +
                            ", beside the prefs table";
            }
        }
        if (rc != SQLITE_DONE) return SqlFailure(rc);
    }
    // A database with things in it but not our table belongs to some other
    // program: neither ours to fill nor ours to move.
    if (!haveTable && haveOthers) return {Outcome::NotOurs, "it holds another program's tables and no prefs table"};
    if (haveTable) {
        // A table of the same name with other columns or affinities would turn
        // integers into text on the way in; accept exactly our two columns.
        Statement columns(db_, "PRAGMA table_info(prefs)");
        if (columns.PrepareResult() != SQLITE_OK) return SqlFailure(columns.PrepareResult());
        struct Column {
            const char* name;
            const char* type;
            int pk;
        };
        constexpr Column expected[] = {{"key", "TEXT", 1}, {"value", "INTEGER", 0}};
        std::size_t count = 0;
        int rc;
        bool matches = true;
        // Its rows in column order: cid, name, type, notnull, dflt_value, pk.
        while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
            auto name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
            auto type = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 2));
            if (count >= std::size(expected) || !name || !type || std::strcmp(name, expected[count].name) != 0 ||
                sqlite3_stricmp(type, expected[count].type) != 0 ||
                sqlite3_column_int(columns.get(), 5) != expected[count].pk)
                matches = false;
            ++count;
        }
        if (rc != SQLITE_DONE) return SqlFailure(rc);
        if (!matches || count != std::size(expected))
            return {Outcome::NotOurs, "its prefs table is not (key TEXT PRIMARY KEY, value INTEGER)"};
        // A trigger could drop or change our writes without an error, and a
        // view or index of someone's own says the same: the file is not ours.
        if (!ownObject.empty()) return {Outcome::NotOurs, ownObject};

        Statement rows(db_, "SELECT key, value FROM prefs");
        if (rows.PrepareResult() != SQLITE_OK) return SqlFailure(rows.PrepareResult());
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            // One odd row (added by hand, or by a later version of the game) must
            // not cost the player every other key: skip it, leave it in the file.
            bool textKey = sqlite3_column_type(rows.get(), 0) == SQLITE_TEXT;
            auto key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
            std::string_view keyView(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(rows.get(), 0)));
            sqlite3_int64 value = sqlite3_column_int64(rows.get(), 1);
            if (!textKey || sqlite3_column_type(rows.get(), 1) != SQLITE_INTEGER ||
                value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                if (result.skippedKeys.size() >= kMaxSkippedRowsNamed) {
                    ++result.moreSkipped;
                } else {
                    std::string shown = key ? std::string(keyView.substr(0, kMaxKeyShown)) : "(null)";
                    if (key && !textKey) shown += " (not text)";
                    result.skippedKeys.push_back(std::move(shown));
                }
                continue;
            }
            loaded.SetInt(keyView, static_cast<int32_t>(value));
        }
        if (rc != SQLITE_DONE) return SqlFailure(rc);
    }
    if (int rc = RunAll("COMMIT"); rc != SQLITE_OK) return SqlFailure(rc);
    return result;
}

// Sets the database up, proves it is ours and sound, and loads every row.
SqlitePreferenceStore::Attempt SqlitePreferenceStore::Check(bool writable, bool fresh) {
    // A file that was not there a moment ago, with nothing beside it, is the
    // empty database SQLite just made: nothing in it to prove or to read.
    Attempt result{Outcome::Opened, {}};
    bool haveTable = false;
    MemoryPreferenceStore loaded;
    if (!fresh) {
        result = Inspect(haveTable, loaded);
        if (result.outcome != Outcome::Opened) return result;
    }
    // SQLite quietly opens a file it may not write (a read-only file system,
    // file or folder) read-only; say so once here rather than at every set.
    if (writable && sqlite3_db_readonly(db_, "main") == 1)
        return {Outcome::Failed, "it can only be opened read-only (the file, its folder or the disk takes no writes)"};
    if (!writable) {
        cache_ = std::move(loaded);
        return result;
    }
    // WAL with synchronous NORMAL: a set costs a write, not an fsync, and only a
    // power cut (never a crash of the game) can lose the last few.
    if (int rc = RunAll("PRAGMA journal_mode=WAL"); rc != SQLITE_OK) return SqlFailure(rc);
    if (int rc = RunAll("PRAGMA synchronous=NORMAL"); rc != SQLITE_OK) return SqlFailure(rc);
    // Our table, checked above, needs no statement to say it is there.
    if (!haveTable) {
        if (int rc = RunAll("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)");
            rc != SQLITE_OK)
            return SqlFailure(rc);
    }
    int rc = sqlite3_prepare_v3(db_,
                                "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                                -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc != SQLITE_OK) return SqlFailure(rc);
    cache_ = std::move(loaded);
    return result;
}

void SqlitePreferenceStore::Close() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    // close_v2 never refuses: a statement left open would only defer the close.
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Renames the database and its companions to "<name>.damaged-YYYYMMDD-HHMMSS"
// (with "-2", "-3"... when that is taken), so nothing the player had is lost.
bool SqlitePreferenceStore::MoveAside(KnownFiles& known, std::string& aside, std::string& reason) {
    aside = FreeDamagedName(path_, kCompanions);
    if (IsThere(known.file, path_)) {
        if (FileResult moved = Rename(path_, aside); !moved) {
            reason = "cannot rename it to " + aside + ": " + moved.reason;
            return false;
        }
        known.file = Seen::Absent;
    }
    // A stale journal or WAL beside the fresh database would be replayed into it.
    for (std::size_t i = 0; i < kCompanionCount; ++i) {
        const std::string from = path_ + kCompanions[i];
        if (!IsThere(known.companions[i], from)) continue;
        if (FileResult moved = Rename(from, aside + kCompanions[i]); !moved) {
            reason = "moved the database to " + aside + " but cannot move " + from + ": " + moved.reason;
            return false;
        }
        known.companions[i] = Seen::Absent;
    }
    return true;
}

}  // namespace platform
