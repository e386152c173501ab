/*
 * Exercises the preference stores through their public calls, using real files in a temporary
 * folder. A shared contract runs against both the memory store and the SQLite store, and the later
 * tests cover what the SQLite store does with the file it finds. Those mostly plant a file, open a
 * store on its folder, check the values and the captured log, then let the store go out of scope
 * and reopen the folder to see what reached the disk. The inner braces therefore matter: they
 * decide when a database is closed. Log counts are exact, so the log is cleared after planting and
 * before the open under test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using platform::IPreferenceStore;
using platform::SqlitePreferenceStore;
using testsupport::ReadText;
using testsupport::WriteText;

// Keys a careless store would mangle: quotes and SQL text must be stored literally.
const std::vector<std::string> kAwkwardKeys = {
    "it's",
    "\"quoted\"",
    "x'); DROP TABLE prefs; --",
    "coins' OR '1'='1",
    "",
    "ключ",
    "%s%n",
    std::string("nul\0inside", 10),
    "coins ",
    "Coins",
};

// A database built directly, to stand in for one left by another program or a broken disk.
void MakeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT in a helper returns from the helper alone. The calling test carries on and
    // then fails at its own checks.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    // The message is copied before sqlite3_free releases SQLite's buffer. The result is asserted
    // only after the close, because a failed ASSERT returns at once and would leave the handle
    // open.
    std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// Lists databases that were moved aside, one name for each. The rfind call at position 0 is a
// starts-with test. A database moved together with its -wal and -shm leaves three entries in the
// folder but counts as one here, so callers can compare sizes before and after an open.
std::vector<std::string> AsideNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : testsupport::FolderEntries(folder))
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            names.push_back(name);
    return names;
}

// The bool parameter picks the store: false for memory, true for SQLite. Checks placed here must
// hold for both, so nothing about files or reopening belongs in this suite.
class PreferenceStoreContract : public ::testing::TestWithParam<bool> {
protected:
    // Both kinds come back as the interface, so a test body cannot tell which it has. GoogleTest
    // builds a new fixture for each test, so the SQLite store starts on a folder of its own.
    std::unique_ptr<IPreferenceStore> Open() {
        if (GetParam()) return std::make_unique<SqlitePreferenceStore>(folder.Path());
        return std::make_unique<platform::MemoryPreferenceStore>();
    }
    testsupport::TempFolder folder;
};

TEST_P(PreferenceStoreContract, SetGetAbsentAndDefault) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("coins"), 0);
    // The caller's default is returned for an absent key. Without one the answer is 0, which is
    // why HasKey is needed to tell a stored 0 from nothing.
    EXPECT_EQ(store->GetInt("Muted", 7), 7);
    EXPECT_FALSE(store->HasKey("coins"));

    store->SetInt("coins", 150);
    // The second set must replace the first value, not add a row or fail on the primary key.
    store->SetInt("coins", -25);
    store->SetInt("min", INT32_MIN);
    store->SetInt("max", INT32_MAX);
    store->SetInt("zero", 0);
    EXPECT_EQ(store->GetInt("coins"), -25);
    EXPECT_EQ(store->GetInt("coins", 7), -25);
    EXPECT_EQ(store->GetInt("min"), INT32_MIN);
    EXPECT_EQ(store->GetInt("max"), INT32_MAX);
    EXPECT_TRUE(store->HasKey("zero"));
    EXPECT_EQ(store->GetInt("zero", 7), 0) << "a stored 0 is not an absent key";

    // Values start at 1 because 0 is also what an absent key reads as, so a lost key could pass
    // unseen. All keys are written before one is read back, so two keys that collapse into one
    // show up as a wrong number.
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) store->SetInt(kAwkwardKeys[i], static_cast<int32_t>(i + 1));
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i)
        EXPECT_EQ(store->GetInt(kAwkwardKeys[i]), static_cast<int32_t>(i + 1)) << kAwkwardKeys[i];
    // The loop stored 9 under "coins " and 10 under "Coins". If keys were trimmed or compared
    // without case, -25 would be gone.
    EXPECT_EQ(store->GetInt("coins"), -25);
}

// The name generator makes the test names end in Memory or Sqlite instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sqlite" : "Memory"; });

// Gives each SQLite test its own folder and a log capture that is in place before the test body
// opens a store, so lines written during the open are caught.
class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    // The store is given a folder and picks the file name itself. This must match that name, or
    // planted files would never be noticed by the store.
    std::string DbPath() const { return folder.File("prefs.sqlite3"); }
    testsupport::TempFolder folder;
    engine::LogCapture log;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveReopening) {
    {
        SqlitePreferenceStore store(folder.Path());
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("coins", 1);
        store.SetInt("coins", 350);
        store.SetInt("Gun3", 1);
        store.SetInt("max", INT32_MAX);
        store.SetInt("min", INT32_MIN);
        // Values 100 to 109, so each awkward key has a number that differs from its neighbours and
        // from the other values stored here.
        for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i) store.SetInt(kAwkwardKeys[i], static_cast<int32_t>(100 + i));
    }
    // The first store was destroyed at the closing brace, so what this one returns can only have
    // come from the file.
    SqlitePreferenceStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetInt("coins"), 350);
    EXPECT_EQ(reopened.GetInt("Gun3"), 1);
    EXPECT_EQ(reopened.GetInt("max"), INT32_MAX);
    EXPECT_EQ(reopened.GetInt("min"), INT32_MIN);
    EXPECT_FALSE(reopened.HasKey("Gun4"));
    for (std::size_t i = 0; i < kAwkwardKeys.size(); ++i)
        EXPECT_EQ(reopened.GetInt(kAwkwardKeys[i]), static_cast<int32_t>(100 + i)) << kAwkwardKeys[i];
    EXPECT_TRUE(log.Lines().empty());
}

// What a fresh start leaves, from nothing or after a damaged file was moved
// aside: a WAL database with our one table and its index, no journal beside it.
TEST_F(SqlitePreferenceStoreTest, AFreshStartLeavesAWalDatabaseOfOneTable) {
    for (const bool damagedFirst : {false, true}) {
        SCOPED_TRACE(damagedFirst ? "after a damaged file" : "from nothing");
        // Both passes share one folder. Emptying it keeps the database of the first pass from
        // being found by the second.
        for (const std::string& name : testsupport::FolderEntries(folder.Path())) fs::remove(folder.File(name));
        if (damagedFirst) WriteText(DbPath(), std::string(3000, 'x'));
        {
            SqlitePreferenceStore store(folder.Path());
            ASSERT_TRUE(store.IsWritable());
            store.SetInt("coins", 12);
        }
        // Read after the store has closed. Closing the last connection to a WAL database normally
        // folds the log into the main file, so these bytes are the settled state.
        const std::string bytes = ReadText(DbPath());
        // The SQLite header takes up the first 100 bytes, so this must hold before bytes 18 and 19
        // are indexed.
        ASSERT_GE(bytes.size(), 100u);
        EXPECT_EQ(bytes[18], 2) << "written in WAL mode";
        EXPECT_EQ(bytes[19], 2) << "read in WAL mode";
        EXPECT_FALSE(fs::exists(DbPath() + "-journal"));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        std::vector<std::string> rows;
        // A lambda without captures converts to the plain function pointer sqlite3_exec wants, so
        // the vector travels through the void pointer. Returning anything but 0 would abort the
        // query.
        auto collect = [](void* out, int n, char** values, char**) {
            std::string row;
            // SQL NULL arrives as a null pointer, which std::string must not be given. The index
            // row needs this, since an automatic index has no SQL text of its own.
            for (int i = 0; i < n; ++i) row += std::string(i ? "|" : "") + (values[i] ? values[i] : "NULL");
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        };
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode; SELECT type, name, sql FROM sqlite_master ORDER BY rowid;"
                                   "SELECT key, value FROM prefs",
                               collect, &rows, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        const std::vector<std::string> expected = {
            "wal",
            "table|prefs|CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)",
            "index|sqlite_autoindex_prefs_1|NULL",
            "coins|12",
        };
        EXPECT_EQ(rows, expected);
    }
}

// Only a file that is not a database, or fails its integrity check, is damage.
// (Odd rows and tables of another shape are not: see the two tests below.)
TEST_F(SqlitePreferenceStoreTest, ADamagedDatabaseIsMovedAsideAndAFreshOneStarted) {
    std::string garbage;
    // Repeatable bytes without a random source. 131 is odd, so 256 steps run through every byte
    // value once: 7, 138, 13 and so on. 8192 bytes are enough to overwrite a whole 4096-byte page.
    for (int i = 0; i < 8192; ++i) garbage.push_back(static_cast<char>((i * 131 + 7) % 256));
    // Built beside the real name, so that the store's path receives the already corrupted bytes in
    // one write.
    const std::string scratch = folder.File("scratch.db");

    struct Case {
        const char* name;
        std::function<void()> plant;  // leaves the damaged file at prefs.sqlite3
    };
    const Case cases[] = {
        {"garbage bytes", [&] { WriteText(DbPath(), garbage); }},
        {"a text file", [&] { WriteText(DbPath(), "coins=100\n"); }},
        {"garbage with companions",
         [&] {
             // The companions are cut from different parts of the garbage, at different lengths,
             // so a mix-up between the three files would change the bytes compared at the end.
             WriteText(DbPath(), garbage);
             WriteText(DbPath() + "-wal", garbage.substr(0, 4000));
             WriteText(DbPath() + "-shm", garbage.substr(100, 3000));
         }},
        {"corrupted page",
         [&] {
             // Enough rows for several pages; then the second page is overwritten.
             fs::remove(scratch);
             MakeDatabase(scratch,
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                          " INSERT INTO prefs SELECT 'key' || i, i FROM n;");
             std::string bytes = ReadText(scratch);
             // Makes sure there is a second page to overwrite and more after it. With 4096-byte
             // pages, bytes 4096 to 8191 are page two. Page one with the header stays whole, so
             // the file still looks like a database and the damage has to be found by checking its
             // contents.
             ASSERT_GT(bytes.size(), 3u * 4096);
             bytes.replace(4096, 4096, garbage.substr(0, 4096));
             WriteText(DbPath(), bytes);
         }},
    };

    // Collected over all cases and compared after the loop, so that a later case overwriting an
    // earlier file is noticed.
    struct Moved {
        std::string aside, bytes, walBytes;
    };
    std::vector<Moved> moved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the database and companions of the previous case but keeps the files moved aside,
        // so each new one has to find a free name among them.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(DbPath() + suffix);
        c.plant();
        // Taken before the store opens, since opening is what moves the file away.
        const std::string bytes = ReadText(DbPath());
        const std::string walBytes = fs::exists(DbPath() + "-wal") ? ReadText(DbPath() + "-wal") : "";
        const auto before = AsideNames(folder.Path());
        log.Clear();
        {
            SqlitePreferenceStore store(folder.Path());
            auto after = AsideNames(folder.Path());
            ASSERT_EQ(after.size(), before.size() + 1) << "moved aside, not deleted";
            std::string aside;
            // The new file is the one name missing from the earlier list. The size check above
            // guarantees that there is one.
            for (const std::string& name : after)
                if (std::find(before.begin(), before.end(), name) == before.end()) aside = folder.File(name);
            // Eight digits, six digits and an optional number. The last part leaves room for names
            // whose digits would otherwise be the same, as can happen when cases run quickly one
            // after another.
            EXPECT_TRUE(std::regex_match(fs::path(aside).filename().string(),
                                         std::regex(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6}(-\d+)?)")))
                << aside;
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            // The line must name both the original path and the new one, so that the reader of the
            // log can find the moved file.
            EXPECT_NE(log.Lines()[0].text.find(DbPath()), std::string::npos) << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find(aside), std::string::npos) << log.Lines()[0].text;
            moved.push_back({aside, bytes, walBytes});

            ASSERT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.HasKey("coins"));
            store.SetInt("coins", 77);
        }
        SqlitePreferenceStore reopened(folder.Path());
        EXPECT_EQ(reopened.GetInt("coins"), 77);
        // The log was not cleared since the damaged open, so a count still at 1 means the
        // reopening added nothing.
        EXPECT_EQ(log.Lines().size(), 1u) << "the fresh database opens cleanly";
    }
    // Every damaged file is still there as it was found, none overwritten by a later one.
    for (const Moved& m : moved) {
        SCOPED_TRACE(m.aside);
        EXPECT_TRUE(ReadText(m.aside) == m.bytes) << "changed after it was found";
        // For cases without a -wal the recorded bytes are empty, and reading the missing file has
        // to give an empty string too. A -wal that appeared from elsewhere would fail here.
        EXPECT_TRUE(ReadText(m.aside + "-wal") == m.walBytes) << "companion lost or changed";
    }
}

// A row the game cannot read costs only that row: it may be a key added by
// hand or by a later version, and every other key is still the player's.
TEST_F(SqlitePreferenceStoreTest, ARowThatIsNotA32BitIntegerIsSkippedAndLeftInTheFile) {
    struct Case {
        const char* name;
        const char* insert;  // one odd row
        const char* shown;   // how the warning names its key
    };
    // 4294967296 is 2 to the power 32 and would become 0 if cut to 32 bits. -2147483649 is one
    // below the smallest 32-bit value and would wrap to 2147483647. 1.5 stays a real because an
    // INTEGER column converts only what it can hold without loss.
    const Case cases[] = {
        {"text value", "INSERT INTO prefs VALUES ('modkey', 'abc')", "\"modkey\""},
        {"beyond 32 bits", "INSERT INTO prefs VALUES ('big', 4294967296)", "\"big\""},
        {"below 32 bits", "INSERT INTO prefs VALUES ('small', -2147483649)", "\"small\""},
        {"real value", "INSERT INTO prefs VALUES ('half', 1.5)", "\"half\""},
        {"blob value", "INSERT INTO prefs VALUES ('blob', x'0102')", "\"blob\""},
        {"null value", "INSERT INTO prefs VALUES ('nothing', NULL)", "\"nothing\""},
        {"blob key", "INSERT INTO prefs VALUES (x'6b6579', 1)", "\"key (not text)\""},
        {"null key", "INSERT INTO prefs VALUES (NULL, 1)", "\"(null)\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(DbPath() + suffix);
        // The table leaves out NOT NULL, which the store's own table has, so that the null rows
        // can be inserted. SQLite allows NULL in a TEXT primary key. The temporary string lives
        // until the call returns, so its c_str stays valid.
        MakeDatabase(DbPath(), (std::string("CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
                                            "INSERT INTO prefs VALUES ('coins', 5000), ('Currentlevel', 9), ('Gun2', 1);") +
                                c.insert)
                                   .c_str());
        log.Clear();
        {
            SqlitePreferenceStore store(folder.Path());
            ASSERT_TRUE(store.IsWritable());
            EXPECT_EQ(store.GetInt("coins"), 5000);
            EXPECT_EQ(store.GetInt("Currentlevel"), 9);
            EXPECT_EQ(store.GetInt("Gun2"), 1);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
            EXPECT_NE(log.Lines()[0].text.find(c.shown), std::string::npos) << log.Lines()[0].text;
            // A write after the odd row was skipped shows that the file is still in normal use,
            // not just readable.
            store.SetInt("coins", 5050);
        }
        EXPECT_TRUE(AsideNames(folder.Path()).empty());
        SqlitePreferenceStore reopened(folder.Path());
        EXPECT_EQ(reopened.GetInt("coins"), 5050);
        // One warning from the first open and one from this one. A count of 1 would mean that the
        // first store had removed or rewritten the odd row.
        EXPECT_EQ(log.Lines().size(), 2u) << "the row is still there, as it was";
    }
    // Rows straight from the file: the odd one is untouched.
    sqlite3* db = nullptr;
    // This looks at the file left by the last case of the loop, the one with the null key. A case
    // added after it would make the query below find no row.
    ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(key), typeof(value) FROM prefs WHERE key IS NULL", -1, &stmt, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST_F(SqlitePreferenceStoreTest, ManyOddRowsAreOneWarningEachUpToALimit) {
    MakeDatabase(DbPath(),
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
                 " INSERT INTO prefs SELECT 'odd' || i, 'text' FROM n; INSERT INTO prefs VALUES ('coins', 3);");
    SqlitePreferenceStore store(folder.Path());
    EXPECT_EQ(store.GetInt("coins"), 3);
    // The first 20 odd rows get a line each and one closing line sums up the rest: 1000 - 20 =
    // 980, and 20 + 1 = 21 lines.
    ASSERT_EQ(log.Lines().size(), 21u);
    EXPECT_NE(log.Lines().back().text.find("980 more"), std::string::npos) << log.Lines().back().text;
}

// Not ours to fill nor ours to move: a link (it would have the game switch
// another program's journal and add a table there), another program's
// database, a prefs table of another shape. Left exactly as found.
TEST_F(SqlitePreferenceStoreTest, AFileThatIsNotTheGamesIsLeftAsItIs) {
    const std::string other = folder.File("other.db");
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* said;  // part of the error line
    };
    const Case cases[] = {
        {"link to a database",
         [&] {
             // The target would be a perfectly usable preferences database, so only the link
             // itself can be the reason to refuse it.
             MakeDatabase(other, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES ('coins', 7);");
             fs::create_symlink(other, DbPath());
         },
         "symbolic link"},
        {"dangling link", [&] { fs::create_symlink(folder.File("nowhere.db"), DbPath()); }, "symbolic link"},
        {"another program's tables", [&] { MakeDatabase(DbPath(), "CREATE TABLE notes (id INTEGER, body TEXT);"); },
         "another program"},
        {"only an index of another program",
         [&] { MakeDatabase(DbPath(), "CREATE TABLE t (x); CREATE INDEX i ON t (x); DROP TABLE t; CREATE VIEW v AS SELECT 1;"); },
         "another program"},
        {"other columns", [&] { MakeDatabase(DbPath(), "CREATE TABLE prefs (name TEXT, amount INTEGER);"); }, "prefs table"},
        {"text values by schema",
         [&] { MakeDatabase(DbPath(), "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT); INSERT INTO prefs VALUES ('coins', '5');"); },
         "prefs table"},
        {"no primary key", [&] { MakeDatabase(DbPath(), "CREATE TABLE prefs (key TEXT, value INTEGER);"); }, "prefs table"},
        // Triggers that swallow every write: a store that took this file would lose sets without a word.
        {"triggers that drop writes",
         [&] {
             // RAISE(IGNORE) drops the row without reporting an error, so each write would look
             // successful. The stored 7 lets the test see that the value is not served from a
             // refused file.
             MakeDatabase(DbPath(), "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES ('coins', 7);"
                                    "CREATE TRIGGER keep BEFORE INSERT ON prefs BEGIN SELECT RAISE(IGNORE); END;"
                                    "CREATE TRIGGER keep2 BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END;");
         },
         "trigger"},
        {"a view beside ours",
         [&] { MakeDatabase(DbPath(), "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER); CREATE VIEW rich AS SELECT * FROM prefs;"); },
         "view"},
        {"an index of its own on ours",
         [&] { MakeDatabase(DbPath(), "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER); CREATE INDEX byvalue ON prefs (value);"); },
         "index"},
        {"another program's WAL database",
         [&] { MakeDatabase(DbPath(), "PRAGMA journal_mode=WAL; CREATE TABLE notes (id INTEGER, body TEXT);"); },
         "another program"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a symbolic link removes the link and not its target, so the target is listed
        // separately.
        for (const std::string& name : {DbPath(), DbPath() + "-wal", DbPath() + "-shm", other}) fs::remove(name);
        c.plant();
        // Reading follows a link, so in the first case these are the bytes of the target.
        const std::string bytes = ReadText(DbPath());
        const std::string otherBytes = ReadText(other);
        log.Clear();
        {
            SqlitePreferenceStore store(folder.Path());
            EXPECT_FALSE(store.IsPersistent());
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.Lines()[0].text.find(DbPath()), std::string::npos) << log.Lines()[0].text;
            EXPECT_NE(log.Lines()[0].text.find(c.said), std::string::npos) << log.Lines()[0].text;
            // Some of the planted files hold a value for coins. Nothing from a refused file may be
            // served, so the key has to be absent.
            EXPECT_FALSE(store.HasKey("coins"));
            // The store works from memory after a refusal: the value can be read back, while the
            // comparisons below show that it never reached the file.
            store.SetInt("coins", 99);
            EXPECT_EQ(store.GetInt("coins"), 99);
        }
        EXPECT_TRUE(ReadText(DbPath()) == bytes) << "changed";
        EXPECT_TRUE(ReadText(other) == otherBytes) << "the link's target changed";
        EXPECT_FALSE(fs::exists(other + "-wal"));
        // MakeDatabase closes its connection, which normally removes the companions even for the
        // WAL case, so one found here came from the store's attempt.
        for (const char* companion : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(DbPath() + companion)) << companion << " left behind by the failed open";
        EXPECT_TRUE(AsideNames(folder.Path()).empty());
    }
}

// A full disk (or a folder that takes no writes) still lets the player's coins
// and unlocks be read; only what changes in this run is lost, and the log says so.
TEST_F(SqlitePreferenceStoreTest, ADiskThatTakesNoWritesStillServesTheStoredValues) {
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"written by the game (WAL)",
         [&] {
             // The store closes when the lambda returns, before the size limit is set, so both
             // values are fully on disk.
             SqlitePreferenceStore store(folder.Path());
             store.SetInt("coins", 5000);
             store.SetInt("Currentlevel", 9);
         }},
        {"rollback journal",
         [&] {
             MakeDatabase(DbPath(), "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER);"
                                    "INSERT INTO prefs VALUES ('coins', 5000), ('Currentlevel', 9);");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(DbPath() + suffix);
        c.plant();
        log.Clear();
        {
            // Declared before the store, so it is destroyed after it. The limit is in force while
            // the store opens, writes and closes.
            testsupport::FileSizeLimit full(0);
            SqlitePreferenceStore store(folder.Path());
            // The two questions differ: persistent means that the values come from the file,
            // writable means that changes go back to it. Here the first holds and the second does
            // not.
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_FALSE(store.IsWritable());
            EXPECT_EQ(store.GetInt("coins"), 5000);
            EXPECT_EQ(store.GetInt("Currentlevel"), 9);
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
            EXPECT_NE(log.Lines()[0].text.find("will not be stored"), std::string::npos) << log.Lines()[0].text;
            store.SetInt("coins", 1);
            EXPECT_EQ(store.GetInt("coins"), 1);
        }
        EXPECT_TRUE(AsideNames(folder.Path()).empty());
        SqlitePreferenceStore reopened(folder.Path());
        EXPECT_TRUE(reopened.IsWritable());
        // The limit is gone, and the file has its old 5000. The 1 set during the limited run lived
        // only in that store's memory.
        EXPECT_EQ(reopened.GetInt("coins"), 5000);
    }
}

TEST_F(SqlitePreferenceStoreTest, AnUnopenableDatabaseFallsBackToMemory) {
    // A regular file in the middle of a path: no folder can be created beneath it, which gives an
    // open that must fail regardless of permissions.
    WriteText(folder.File("file"), "");
    struct Case {
        const char* name;
        fs::path folder;
    };
    fs::create_directory(DbPath());  // a folder where the database should be
    const Case cases[] = {
        {"folder cannot exist", folder.Path() / "file" / "data"},
        {"database path is a folder", folder.Path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        SqlitePreferenceStore store(c.folder);
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // The path is taken from the store because the two cases open different folders.
        EXPECT_NE(log.Lines()[0].text.find(store.Path()), std::string::npos) << log.Lines()[0].text;
        store.SetInt("coins", 5);
        EXPECT_EQ(store.GetInt("coins"), 5);
    }
    EXPECT_TRUE(fs::is_directory(DbPath())) << "not ours to move";
    EXPECT_TRUE(AsideNames(folder.Path()).empty());
}

TEST_F(SqlitePreferenceStoreTest, AFifoAtTheNameIsLeftAloneWithoutWaitingForAWriter) {
    // Opening a FIFO for reading normally waits until someone opens it for writing, and nobody
    // does here. The kind of file has to be found out without such an open.
    ASSERT_EQ(::mkfifo(DbPath().c_str(), 0644), 0);
    SqlitePreferenceStore store(folder.Path());  // a blocking open would never return
    EXPECT_FALSE(store.IsPersistent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("not a regular file"), std::string::npos) << log.Lines()[0].text;
    EXPECT_TRUE(fs::is_fifo(DbPath()));
    // The pipe is the only entry, so there is neither a moved file nor a fresh database or
    // companion.
    EXPECT_EQ(testsupport::FolderEntries(folder.Path()), std::vector<std::string>{"prefs.sqlite3"});
}

// A home folder that is a link, or --data-dir through one: only a link at the
// file's own name is refused.
TEST_F(SqlitePreferenceStoreTest, ALinkAboveTheFileIsFollowedLikeAnyFolder) {
    fs::create_directories(folder.Path() / "real" / "data");
    fs::create_directory_symlink(folder.Path() / "real", folder.Path() / "home");
    {
        SqlitePreferenceStore store(folder.Path() / "home" / "data");
        EXPECT_TRUE(store.IsWritable());
        store.SetInt("coins", 5);
    }
    EXPECT_TRUE(log.Lines().empty());
    // Read through the real path, which shows that the write made through the link landed in the
    // same file.
    EXPECT_EQ(SqlitePreferenceStore(folder.Path() / "real" / "data").GetInt("coins"), 5);
}

TEST_F(SqlitePreferenceStoreTest, ABatchIsStoredWholeOrNotAtAll) {
    SqlitePreferenceStore store(folder.Path());
    store.SetInt("coins", 1000);
    store.BeginBatch();
    store.SetInt("Gun3", 1);
    store.BeginBatch();  // a step inside a step: only the outermost commits
    store.SetInt("coins", 880);
    store.EndBatch();
    // A second store on the folder sees only what has reached the file. The inner EndBatch has
    // already run, so this would fail if it had committed.
    EXPECT_FALSE(SqlitePreferenceStore(folder.Path()).HasKey("Gun3")) << "not stored before the batch ends";
    store.EndBatch();
    {
        SqlitePreferenceStore reopened(folder.Path());
        EXPECT_EQ(reopened.GetInt("Gun3"), 1);
        EXPECT_EQ(reopened.GetInt("coins"), 880);
    }
    EXPECT_TRUE(log.Lines().empty());

    store.BeginBatch();
    {
        // The limit begins after the batch was opened and covers EndBatch, so it is the storing of
        // the whole step that fails.
        testsupport::FileSizeLimit full(1);
        store.SetInt("Gun5", 1);
        store.SetInt("coins", 80);
        store.EndBatch();
    }
    EXPECT_EQ(store.GetInt("Gun5"), 1) << "the run goes on with the values";
    EXPECT_EQ(store.GetInt("coins"), 80);
    ASSERT_FALSE(log.Lines().empty());
    // The count is the number of preferences set in this step, Gun5 and coins. Only the last line
    // is checked, so earlier lines about the same failure are allowed.
    EXPECT_NE(log.Lines().back().text.find("none of the 2 preferences of this step were stored"), std::string::npos)
        << log.Lines().back().text;
    SqlitePreferenceStore reopened(folder.Path());
    EXPECT_FALSE(reopened.HasKey("Gun5"));
    // 880 is the value from the batch that succeeded. Finding 80 without Gun5 would mean that half
    // of the step was stored.
    EXPECT_EQ(reopened.GetInt("coins"), 880);
}

TEST_F(SqlitePreferenceStoreTest, AFailedWriteIsAnErrorLineAndKeepsTheValue) {
    SqlitePreferenceStore store(folder.Path());
    store.SetInt("coins", 10);
    {
        testsupport::FileSizeLimit limit(1);
        store.SetInt("coins", 20);
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find("\"coins\""), std::string::npos) << log.Lines()[0].text;
    // Memory keeps the new value although the file still has 10, so the running game does not jump
    // back.
    EXPECT_EQ(store.GetInt("coins"), 20);

    // The disk is back: writes go through again.
    store.SetInt("Muted", 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    SqlitePreferenceStore reopened(folder.Path());
    EXPECT_EQ(reopened.GetInt("Muted"), 1);
    // A later successful write stores its own key only. The failed 20 is not retried, so the file
    // still says 10.
    EXPECT_EQ(reopened.GetInt("coins"), 10);
}

TEST(PreferencesTest, ServesTheInstalledStoreAndAFreshProcessStartsEmpty) {
    testsupport::TempFolder folder;
    // No store has been installed in this test, so this also shows that the static calls work
    // without one.
    EXPECT_EQ(platform::Preferences::GetInt("coins"), 0);
    platform::Preferences::SetInt("coins", 50);
    EXPECT_EQ(platform::Preferences::GetInt("coins"), 50);
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(platform::Preferences::HasKey("coins"));

    // Ownership passes to Preferences, which keeps the database open until another store or null
    // is installed.
    platform::Preferences::Use(std::make_unique<SqlitePreferenceStore>(folder.Path()));
    platform::Preferences::SetInt("SelectedGun", 3);
    EXPECT_EQ(platform::Preferences::GetInt("SelectedGun", 9), 3);
    EXPECT_EQ(platform::Preferences::GetInt("Muted", 9), 9);
    platform::Preferences::Use(nullptr);  // closes the database
    EXPECT_FALSE(platform::Preferences::HasKey("SelectedGun"));
    // Opened only after the installed store has been released, so the 3 is read from the file and
    // not from the earlier store's memory.
    EXPECT_EQ(SqlitePreferenceStore(folder.Path()).GetInt("SelectedGun"), 3);
}

}  // namespace
