/*
 * Saves and loads the one progress record through real files in a temporary folder. Most tests
 * write a sealed record, change its bytes or its surroundings, start the game again and compare
 * the record in memory, the file and the exact log lines. A record whose digest fits loads without
 * being rewritten; one that reads well but does not fit its digest is reset to the defaults with a
 * warning; a file that cannot be read as the record is moved aside for a new game. What is not a
 * regular file stays untouched, and so do later saves to it.
 */
#include "state/SaveLoad.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/crypto/Sha256.h"
#include "platform/engine/Debug.h"
#include "platform/storage/DataFolder.h"
#include "support/SaveRecordCheck.h"
#include "support/TempFolder.h"
#include "support/TestData.h"

namespace {

using engine::LogLevel;
using engine::LogLine;
using Json = nlohmann::ordered_json;
using testsupport::ReadText;
using testsupport::WriteText;

constexpr const char* kWarning = "Save file modification detected, Resetting your progress !";
using testsupport::IsSealedRecord;
const std::vector<std::string>& kMembers = testsupport::SaveRecordMembers();

// Every value distinct, so a field copied into the wrong place shows.
SaveData DistinctValues() { return SaveData(3, 8, 4, 5, 6, 7, 9, true); }

// The values of a record, its digest aside.
SaveData ValuesOf(SaveData record) {
    // Saving and loading fill in the digest, while a record built from plain values has none, so
    // the two could not be compared as they are.
    record.hashOfSaveData.clear();
    return record;
}

// Changes the first match only. When there is none, the test fails here, because an edit that
// changed nothing would make the case after it meaningless.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture text lacks " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each test has its own folder and captures the log from the start. The helpers that list log
// lines give the complete expected log, so one extra line fails a test as much as a missing one.
class SaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The override comes first, since the save path is derived from the data folder; the other
        // way round the path would point at the folder in use before.
        platform::DataFolder::SetOverride(folder.Path());
        path = SaveLoad::GetSavePath();
    }

    // What each scene's initialize-once step does: a default record, then load.
    void StartGame() {
        SaveData::Instance = std::make_unique<SaveData>();
        SaveLoad::LoadProgress();
    }

    // A saved record with the given values, as the file the next start finds.
    std::string SaveFileWith(const SaveData& values) {
        SaveData::Instance = std::make_unique<SaveData>(values);
        SaveLoad::SaveProgress();
        // The save is only preparation, so its lines are dropped and the test sees those of the
        // next start alone.
        log.Clear();
        return ReadText(path);
    }

    std::vector<LogLine> NewGameLines() const { return {{LogLevel::Info, "New Game Creation Successful --> " + path}}; }
    std::vector<LogLine> LoadedLines() const { return {{LogLevel::Info, "Game Load Successful --> " + path}}; }
    // After a reset the load still counts as successful, so the warning is followed by the usual
    // load line.
    std::vector<LogLine> ResetLines() const {
        return {{LogLevel::Warning, kWarning}, {LogLevel::Info, "Game Load Successful --> " + path}};
    }

    // The one ".damaged-" file in the folder that the error line names.
    std::string AsideNamedIn(const std::string& errorLine) const {
        // The name must have the moved-aside prefix and its full path must stand in the error
        // line, so files left by other cases are not taken for this one.
        std::string found;
        for (const std::string& name : testsupport::FolderEntries(folder.Path()))
            if (name.rfind("SavedGame.json.damaged-", 0) == 0 && errorLine.find(folder.File(name)) != std::string::npos)
                found = folder.File(name);
        EXPECT_FALSE(found.empty()) << "no moved-aside file named in: " << errorLine;
        return found;
    }

    // A start that finds a file it cannot read as the record: one error line
    // naming the file and where it went, then a new game, logged once written.
    std::string StartGameExpectingAside() {
        // Files moved aside by earlier cases stay in the folder, so the new one is found by
        // comparing the listing before and after the start.
        const auto before = testsupport::FolderEntries(folder.Path());
        StartGame();
        std::vector<std::string> added;
        for (const std::string& name : testsupport::FolderEntries(folder.Path()))
            if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
        EXPECT_EQ(added.size(), 1u) << "exactly one file moved aside";
        // The checks below index both lists. With other sizes the helper reports that and returns
        // an empty name instead of reading past the end.
        if (added.size() != 1 || log.Lines().size() != 2) {
            ADD_FAILURE() << "expected an error line and the new-game line, got " << log.Lines().size() << " lines";
            return {};
        }
        const std::string aside = folder.File(added[0]);
        // The name carries eight digits, six digits and, where needed, a counter. Many cases run
        // within a second, and the counter keeps their files from taking the same name.
        EXPECT_TRUE(std::regex_match(added[0], std::regex(R"(SavedGame\.json\.damaged-\d{8}-\d{6}(-\d+)?)"))) << aside;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        // The space after the path matters: the moved-aside name begins with the same path, so
        // without the space that name alone would satisfy the check.
        EXPECT_NE(log.Lines()[0].text.find(path + " "), std::string::npos) << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(aside), std::string::npos) << log.Lines()[0].text;
        EXPECT_EQ(log.Lines()[1], NewGameLines()[0]);
        return aside;
    }

    // After a reset: defaults in memory and a sealed default record on disk.
    void ExpectDefaultsEverywhere() {
        ASSERT_NE(SaveData::Instance, nullptr);
        EXPECT_EQ(ValuesOf(*SaveData::Instance), SaveData());
        const std::string text = ReadText(path);
        EXPECT_TRUE(IsSealedRecord(text));
        // Parsing without exceptions gives a discarded value for bad text, which then fails the
        // comparison below instead of ending the test with a throw.
        Json doc = Json::parse(text, nullptr, false);
        Json blank = doc;
        if (blank.is_object()) blank.erase("hashOfSaveData");
        // The JSON type used here keeps members in file order, so this one comparison covers their
        // names, their order and their values.
        EXPECT_EQ(blank.dump(), R"({"Level":1,"Level2":1,"level3":1,"level4":1,"level5":1,"Coins":0,"Modes":2,"Notified":false})");
    }

    testsupport::TempFolder folder;
    engine::LogCapture log;
    std::string path;
};

TEST_F(SaveLoadTest, FirstStartWritesDefaultsAndTheNextStartLoadsThem) {
    StartGame();
    EXPECT_EQ(log.Lines(), NewGameLines());
    ExpectDefaultsEverywhere();
    const std::string written = ReadText(path);
    EXPECT_EQ(SaveData::Instance->hashOfSaveData, Json::parse(written)["hashOfSaveData"]);

    log.Clear();
    StartGame();
    EXPECT_EQ(log.Lines(), LoadedLines());
    // Equal bytes show that a load which passes leaves the file as it was.
    EXPECT_EQ(ReadText(path), written) << "a passing load must not rewrite the file";
}

TEST_F(SaveLoadTest, EveryFieldRoundTripsUnderAnIndependentDigest) {
    const SaveData values = DistinctValues();
    // The constructor takes the values in another order than the file lists them: Coins and Modes
    // come second and third. These checks pin each argument to its field before the file is looked
    // at, so a mix-up in the constructor is not blamed on saving.
    ASSERT_EQ(values.Level, 3);
    ASSERT_EQ(values.Coins, 8);
    ASSERT_EQ(values.Modes, 4);
    ASSERT_EQ(values.Level2, 5);
    ASSERT_EQ(values.level3, 6);
    ASSERT_EQ(values.level4, 7);
    ASSERT_EQ(values.level5, 9);
    ASSERT_TRUE(values.Notified);

    const std::string text = SaveFileWith(values);
    ASSERT_TRUE(IsSealedRecord(text));
    Json doc = Json::parse(text);
    EXPECT_EQ(doc["Level"], 3);
    EXPECT_EQ(doc["Level2"], 5);
    EXPECT_EQ(doc["level3"], 6);
    EXPECT_EQ(doc["level4"], 7);
    EXPECT_EQ(doc["level5"], 9);
    EXPECT_EQ(doc["Coins"], 8);
    EXPECT_EQ(doc["Modes"], 4);
    EXPECT_EQ(doc["Notified"], true);

    StartGame();
    EXPECT_EQ(log.Lines(), LoadedLines());
    EXPECT_EQ(ValuesOf(*SaveData::Instance), values);
    // The values were built without a digest and are compared whole, so a digest left in the copy
    // would show.
    EXPECT_EQ(SaveLoad::SaveObjectCreator(), values) << "the copy carries every value and no digest";
}

TEST_F(SaveLoadTest, TheDigestDependsOnlyOnTheValues) {
    SaveData values = DistinctValues();
    // A digest already in the record must not become part of what is hashed, or each save would
    // give a new digest for the same values.
    values.hashOfSaveData = "stale digest from an older save";
    const std::string first = Json::parse(SaveFileWith(values))["hashOfSaveData"];

    // One value goes up by 1 and back again. The digest has to change and then return to the first
    // one, so nothing such as a time or a counter can be part of it.
    values.Level2 += 1;
    const std::string changed = Json::parse(SaveFileWith(values))["hashOfSaveData"];
    values.Level2 -= 1;
    const std::string again = Json::parse(SaveFileWith(values))["hashOfSaveData"];
    const std::string fresh = Json::parse(SaveFileWith(DistinctValues()))["hashOfSaveData"];

    EXPECT_NE(changed, first);
    EXPECT_EQ(again, first);
    EXPECT_EQ(fresh, first);
    // The instance still holds the values of the last save, so hashing its JSON directly must give
    // the digest that was written to the file.
    EXPECT_EQ(SaveLoad::HashGenerator(SaveLoad::SaveObjectJSON()), first);
}

TEST_F(SaveLoadTest, AnEditedRecordIsResetToTheDefaults) {
    struct Edit {
        const char* name;
        std::string (*apply)(const std::string&);
    };
    // Each edit leaves well-formed JSON with values of the right type, so only the digest can give
    // it away. That is why these end in a reset and not in a file moved aside.
    const Edit edits[] = {
        {"a value changed", [](const std::string& t) { return Replace(t, "\"Level2\": 5", "\"Level2\": 9"); }},
        {"the flag changed", [](const std::string& t) { return Replace(t, "\"Notified\": true", "\"Notified\": false"); }},
        {"digest removed",
         [](const std::string& t) {
             Json doc = Json::parse(t);
             doc.erase("hashOfSaveData");
             return doc.dump(4);
         }},
        {"digest emptied",
         [](const std::string& t) {
             Json doc = Json::parse(t);
             doc["hashOfSaveData"] = "";
             return doc.dump(4);
         }},
        {"digest in upper case",
         [](const std::string& t) {
             // The same digest in capitals is refused too: the comparison is by exact characters,
             // not by the number they spell.
             Json doc = Json::parse(t);
             std::string hash = doc["hashOfSaveData"];
             std::transform(hash.begin(), hash.end(), hash.begin(), [](unsigned char c) { return std::toupper(c); });
             doc["hashOfSaveData"] = hash;
             return doc.dump(4);
         }},
        {"one digest digit changed",
         [](const std::string& t) {
             Json doc = Json::parse(t);
             std::string hash = doc["hashOfSaveData"];
             // Picks a digit that surely differs from the one there: a 0 becomes 1 and anything
             // else becomes 0.
             hash[10] = hash[10] == '0' ? '1' : '0';
             doc["hashOfSaveData"] = hash;
             return doc.dump(4);
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // The reset of the row before left a default record, so a sealed one is saved again first,
        // and its edited text then takes its place.
        WriteText(path, edit.apply(SaveFileWith(DistinctValues())));
        StartGame();
        EXPECT_EQ(log.Lines(), ResetLines());
        ExpectDefaultsEverywhere();
    }
}

// The digest covers the values and not the bytes of the file, so spacing, member order and
// additional members may change without a reset.
TEST_F(SaveLoadTest, ReindentedOrReorderedMembersStillPass) {
    const std::string saved = SaveFileWith(DistinctValues());
    Json doc = Json::parse(saved);
    Json reversed = Json::object();
    for (auto it = kMembers.rbegin(); it != kMembers.rend(); ++it) reversed[*it] = doc[*it];
    // Members the game does not know are ignored, not a sign of damage.
    reversed["Comment"] = Json::parse(R"({"by": "hand", "list": [1, [2, [3]]]})");

    // Brackets inside a string are text, not nesting.
    Json annotated = doc;
    // The text starts with a quote, which JSON writes escaped, followed by 100000 opening
    // brackets. A depth count that took that quote for the end of the string would see 100000
    // levels and refuse a sound record.
    annotated["Note"] = "\"" + std::string(100000, '[');

    for (const std::string& text : {doc.dump(), reversed.dump(2), reversed.dump(), annotated.dump(4)}) {
        // Only the beginning is shown in a failure, since one of these texts is over 100000
        // characters long.
        SCOPED_TRACE(text.substr(0, 200));
        WriteText(path, text);
        log.Clear();
        StartGame();
        EXPECT_EQ(log.Lines(), LoadedLines());
        EXPECT_EQ(ValuesOf(*SaveData::Instance), DistinctValues());
    }
}

// A missing flag is not refused as such. It is read as false, and the digest is then checked
// against that value, so the outcome depends on what was saved.
TEST_F(SaveLoadTest, AMissingNotifiedMemberKeepsTheDefault) {
    auto withoutNotified = [](const std::string& text) {
        Json doc = Json::parse(text);
        doc.erase("Notified");
        return doc.dump(4);
    };
    // Saved with false: the default fills the gap and the digest still matches.
    SaveData unnotified = DistinctValues();
    unnotified.Notified = false;
    WriteText(path, withoutNotified(SaveFileWith(unnotified)));
    StartGame();
    EXPECT_EQ(log.Lines(), LoadedLines());
    EXPECT_EQ(ValuesOf(*SaveData::Instance), unnotified);

    // Saved with true: the default false no longer matches the digest.
    WriteText(path, withoutNotified(SaveFileWith(DistinctValues())));
    StartGame();
    EXPECT_EQ(log.Lines(), ResetLines());
    ExpectDefaultsEverywhere();
}

// A file that is not the record at all is the player's bytes under an unknown
// fault, not an edit: it is kept beside the new game rather than deleted.
TEST_F(SaveLoadTest, AFileThatIsNotTheRecordIsKeptAsideAndANewGameWritten) {
    StartGame();
    // A sealed default record: members swapped for look-alikes below keep a
    // digest that would pass if they were read as the integer 1.
    const std::string good = ReadText(path);
    // Level is 1 in the default record. A replacement that was rounded, wrapped or converted to 1
    // would fit the digest and load unnoticed, so these cases fail if the reader is not strict
    // about types and ranges.
    const std::string level = "\"Level\": 1,";
    std::string binary;
    // 37 is odd, so its multiples run through all 256 byte values before repeating, and 1024 bytes
    // hold each value four times.
    for (int i = 0; i < 1024; ++i) binary.push_back(static_cast<char>(i * 37));

    // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; 2147483648 and -2147483649 lie
    // one outside the signed range on either side. The text with the NUL gives its length, 8,
    // because it would otherwise end at that byte. The numeric digest moves the old digest text
    // into a member "x", so the JSON stays well formed and only the type is wrong.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"blank", " \n\t\n"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"binary", binary},
        {"NUL inside", Replace(good, "\"Coins\"", std::string("\"Co\0ins\"", 8))},
        {"invalid UTF-8 in the digest", Replace(good, "\"hashOfSaveData\": \"", "\"hashOfSaveData\": \"\xff\xfe")},
        {"trailing garbage", good + "}"},
        {"top level array", "[" + good + "]"},
        {"top level number", "42"},
        {"top level null", "null"},
        {"integer wrapping to 1", Replace(good, level, "\"Level\": 4294967297,")},
        {"integer above 32 bits", Replace(good, level, "\"Level\": 2147483648,")},
        {"integer below 32 bits", Replace(good, level, "\"Level\": -2147483649,")},
        {"huge integer", Replace(good, level, "\"Level\": 123456789012345678901234567890,")},
        {"float one", Replace(good, level, "\"Level\": 1.0,")},
        {"exponent one", Replace(good, level, "\"Level\": 1e0,")},
        {"boolean for an integer", Replace(good, level, "\"Level\": true,")},
        {"string for an integer", Replace(good, level, "\"Level\": \"1\",")},
        {"null for an integer", Replace(good, level, "\"Level\": null,")},
        {"array for an integer", Replace(good, level, "\"Level\": [1],")},
        {"object for an integer", Replace(good, level, "\"Level\": {\"Level\": 1},")},
        {"integer for the flag", Replace(good, "\"Notified\": false", "\"Notified\": 0")},
        {"number for the digest", Replace(good, "\"hashOfSaveData\": \"", "\"hashOfSaveData\": 7, \"x\": \"")},
        {"deep arrays, closed", Replace(good, "{", "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + ",")},
        {"deep objects, unclosed", std::string(200000, '{')},
        {"larger than 1 MiB", good + std::string(1 << 20, ' ')},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        WriteText(path, text);
        log.Clear();
        const std::string aside = StartGameExpectingAside();
        // Compared as a plain condition, so a failure does not print binary data or a megabyte of
        // text.
        EXPECT_TRUE(ReadText(aside) == text) << "the damaged bytes are not all in " << aside;
        ExpectDefaultsEverywhere();
    }
}

// An empty object is still a record that can be read, so it takes the path of an edit: reset with
// a warning.
TEST_F(SaveLoadTest, AWellFormedRecordWithoutItsMembersIsAnEdit) {
    // No member at all: the defaults stay, but no digest vouches for them.
    WriteText(path, "{}");
    StartGame();
    EXPECT_EQ(log.Lines(), ResetLines());
    ExpectDefaultsEverywhere();
    // Only the save itself is in the folder, so nothing was moved aside.
    EXPECT_EQ(testsupport::FolderEntries(folder.Path()), std::vector<std::string>{"SavedGame.json"});
}

TEST_F(SaveLoadTest, NoParserCorpusFileCrashesTheLoad) {
    const std::vector<std::filesystem::path> files = testsupport::DataFiles(ZT_JSON_SUITE_DIR);
    // Without this check a wrong folder would give an empty list, and the loop would pass without
    // testing anything.
    ASSERT_FALSE(files.empty());

    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string hostile = ReadText(file.string());
        WriteText(path, hostile);
        log.Clear();
        StartGame();
        ASSERT_NE(SaveData::Instance, nullptr);
        // The test does not say which outcome a file should have, only that it ends in one of
        // three and that memory, disk and log agree with it: a reset, a file moved aside with all
        // its bytes, or an untouched load.
        if (log.Contains(LogLevel::Warning, kWarning)) {
            EXPECT_EQ(log.Lines(), ResetLines());
            ExpectDefaultsEverywhere();
        } else if (log.Lines().size() == 2 && log.Lines()[0].level == LogLevel::Error) {
            const std::string aside = AsideNamedIn(log.Lines()[0].text);
            EXPECT_TRUE(ReadText(aside) == hostile);
            EXPECT_EQ(log.Lines()[1], NewGameLines()[0]);
            ExpectDefaultsEverywhere();
            // Each moved-aside file is removed after its check, so they do not pile up over the
            // corpus.
            std::filesystem::remove(aside);
        } else {
            // Only a file that really is a sealed record may load as it is.
            EXPECT_EQ(log.Lines(), LoadedLines());
            EXPECT_EQ(ReadText(path), hostile);
        }
    }
}

TEST_F(SaveLoadTest, ASaveFileThatCannotBeReadIsLeftAlone) {
    struct Case {
        const char* name;
        bool (*plant)(const std::string& path);  // false: this machine cannot make one
        bool (*stillThere)(const std::string& path);
    };
    // A sealed record of a game far ahead, as another folder's save.
    static std::string elsewhere, elsewhereText;
    // The other save lies beside the test's folder and not in it, so the listing at the end of
    // each row can demand a single entry. The process id keeps tests running at the same time
    // apart. Both strings are static because the plain function pointers in the table cannot hold
    // captures.
    elsewhere = (folder.Path().parent_path() / ("elsewhere-" + std::to_string(::getpid()) + ".json")).string();
    elsewhereText = SaveFileWith(DistinctValues());
    WriteText(elsewhere, elsewhereText);
    // Making the sealed text left a save at the path, and the first row needs that place free.
    std::filesystem::remove(path);
    const Case cases[] = {
        {"a folder",
         [](const std::string& p) {
             std::filesystem::create_directory(p);
             WriteText(p + "/keep", "player data");
             return true;
         },
         [](const std::string& p) { return ReadText(p + "/keep") == "player data"; }},
        // A pipe could be replaced by a rename, so this shows the later save holds back too.
        {"a pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         [](const std::string& p) { return std::filesystem::is_fifo(p); }},
        // The null device: reads would find nothing, a write through it would vanish.
        {"a device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0644, makedev(1, 3)) == 0; },
         [](const std::string& p) { return std::filesystem::is_character_file(p); }},
        // Even a link to a sound save is not followed: the link and its target stay as they are.
        {"a link to another save",
         [](const std::string& p) {
             std::filesystem::create_symlink(elsewhere, p);
             return true;
         },
         [](const std::string& p) {
             return std::filesystem::is_symlink(p) && std::filesystem::read_symlink(p) == elsewhere &&
                    ReadText(elsewhere) == elsewhereText;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all is needed because the first row leaves a folder with a file in it, which a
        // plain remove would refuse.
        std::filesystem::remove_all(path);
        // Making a device node usually needs special rights, so a machine that refuses skips the
        // row with the system's reason instead of failing.
        if (!c.plant(path)) {
            std::printf("skipped %s: cannot make one here (%s)\n", c.name, std::strerror(errno));
            continue;
        }
        log.Clear();
        StartGame();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
        // The game still starts, on the defaults; the values behind the link must not get into
        // memory.
        EXPECT_EQ(ValuesOf(*SaveData::Instance), SaveData());

        log.Clear();
        // A save goes wrong as easily as a load here: it has to report one error and leave what
        // stands at the path alone, without moving it aside or leaving a temporary behind.
        SaveLoad::SaveProgress();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(c.stillThere(path));
        EXPECT_EQ(testsupport::FolderEntries(folder.Path()), std::vector<std::string>{"SavedGame.json"});
    }
    std::filesystem::remove(elsewhere);
}

TEST_F(SaveLoadTest, AFailedWriteKeepsTheOldFile) {
    const std::string old = SaveFileWith(DistinctValues());
    // Only the record in memory changes. If the 42 turned up after the next start, the failed save
    // would have reached the file.
    SaveData::Instance->Level = 42;
    {
        // The limit holds for this block only, so the checks and the start below run without it.
        testsupport::FileSizeLimit limit(16);  // the record is far larger
        SaveLoad::SaveProgress();
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(ReadText(path), old);
    // The partly written temporary is cleaned up as well, not just kept away from the save.
    EXPECT_EQ(testsupport::FolderEntries(folder.Path()), std::vector<std::string>{"SavedGame.json"});

    log.Clear();
    StartGame();
    EXPECT_EQ(log.Lines(), LoadedLines());
    EXPECT_EQ(ValuesOf(*SaveData::Instance), DistinctValues());
}

TEST_F(SaveLoadTest, ADataFolderThatCannotBeCreatedStillLetsTheGameStart) {
    WriteText(folder.File("blocker"), "a file where a folder should be");
    // The path leads through a regular file, so no folder can be made there, whatever rights the
    // test runs with.
    platform::DataFolder::SetOverride(folder.Path() / "blocker" / "data");
    log.Clear();
    const std::string unreachable = SaveLoad::GetSavePath();
    StartGame();
    // One line names the folder and says nothing is stored; no new game is
    // reported as created, and the saves of the run add no line each.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find((folder.Path() / "blocker" / "data").string()), std::string::npos)
        << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("nothing of this run will be stored"), std::string::npos);
    EXPECT_EQ(ValuesOf(*SaveData::Instance), SaveData());
    SaveData::Instance->Coins = 99;
    SaveLoad::SaveProgress();
    // The later save stays silent: the count is still the one line from the start.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(unreachable));
    EXPECT_EQ(ReadText(folder.File("blocker")), "a file where a folder should be");
}

TEST_F(SaveLoadTest, WithoutAnInstanceNothingIsReadOrWritten) {
    // Saving and loading both need a record that the caller has made. Without one each logs an
    // error, and the load does not make one itself.
    SaveData::Instance.reset();
    SaveLoad::SaveProgress();
    SaveLoad::LoadProgress();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(SaveData::Instance, nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// Deleting twice shows that a missing file is no error, and the start after it behaves like the
// very first one.
TEST_F(SaveLoadTest, DeleteThenLoadLeavesANewDefaultFile) {
    SaveFileWith(DistinctValues());
    SaveLoad::DeleteProgress();
    EXPECT_FALSE(std::filesystem::exists(path));
    SaveLoad::DeleteProgress();  // nothing there: nothing to say
    EXPECT_TRUE(log.Lines().empty());

    StartGame();
    EXPECT_EQ(log.Lines(), NewGameLines());
    ExpectDefaultsEverywhere();
}

}  // namespace

TEST_F(SaveLoadTest, TemporariesOfAKilledSaveNeverBlockASaveAndGoAtTheNextStart) {
    // What a save killed before its rename leaves, under every name an earlier
    // process with this very id could have used, and one under an unknown scheme.
    std::vector<std::string> planted;
    // Fifty numbered names with this process's id and one of another form make the 51 that the log
    // line has to report.
    for (int n = 0; n < 50; ++n) planted.push_back(path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    planted.push_back(path + ".tmp-older-scheme");
    for (const std::string& name : planted) WriteText(name, "{\"Level\": ");
    std::filesystem::create_directory(path + ".tmp-folder");  // not a temporary of ours
    WriteText(folder.File("Other.json.tmp-1-0"), "another file's temporary");

    StartGame();
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("Removed 51 temporary save files"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[1], NewGameLines()[0]);
    ExpectDefaultsEverywhere();
    // The sweep takes files whose names begin with the save's name and ".tmp-". The folder with
    // such a name and the temporary of another file both stay.
    EXPECT_EQ(testsupport::FolderEntries(folder.Path()),
              (std::vector<std::string>{"Other.json.tmp-1-0", "SavedGame.json", "SavedGame.json.tmp-folder"}));

    // A temporary name planted as a link to a file elsewhere: the sweep takes
    // the link, never the file, and no save writes through it.
    const std::string outside = (folder.Path().parent_path() / ("outside-" + std::to_string(::getpid()))).string();
    WriteText(outside, "not the game's");
    std::filesystem::create_symlink(outside, path + ".tmp-" + std::to_string(::getpid()) + "-linked-0");
    // Makes the next load count as the first of a new process, so the sweep for leftovers runs
    // again.
    SaveLoad::ResetForNewProcess();
    log.Clear();
    StartGame();
    // One was removed: the link. The folder is still there but is not counted.
    EXPECT_NE(log.Lines().at(0).text.find("Removed 1 temporary save files"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(ReadText(outside), "not the game's");
    std::filesystem::remove(outside);

    // Planted again mid-run: every later save still goes through.
    for (const std::string& name : planted) WriteText(name, "{");
    log.Clear();
    // 60 saves are more than the 50 numbers planted, so numbering that ran into the taken names
    // would be caught, and each save must still go through without a log line.
    for (int i = 0; i < 60; ++i) {
        SaveData::Instance->Coins = i;
        SaveLoad::SaveProgress();
    }
    EXPECT_TRUE(log.Lines().empty());
    log.Clear();
    StartGame();
    // 59 is the last value saved, which shows that the final save reached the file as well.
    EXPECT_EQ(SaveData::Instance->Coins, 59);
}
