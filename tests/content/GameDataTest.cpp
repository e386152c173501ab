// The game's content comes from its data files: the shipped folder checks
// clean and is what the game plays, and every planted fault is one line that
// names the file, the line and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "app/GameSetup.h"
#include "content/GameData.h"
#include "platform/text/Texts.h"
#include "support/TempFolder.h"

namespace {

// A copy of the shipped data, to plant faults in.
class DataCopy {
public:
    // The recursive option matters because the levels and texts lie in subfolders; a plain copy
    // would bring over just the files at the top. Tests edit this copy, so the shipped folder
    // stays as it is for the tests that compare against it.
    DataCopy() {
        std::filesystem::copy(content::DefaultGameDataFolder(), folder_.Path() / "data",
                              std::filesystem::copy_options::recursive);
    }
    std::filesystem::path Path() const { return folder_.Path() / "data"; }
    // Replaces the first `from` in `file` by `to`; answers the line it is on.
    int Replace(const std::string& file, const std::string& from, const std::string& to) {
        const std::string path = (Path() / file).string();
        std::string text = testsupport::ReadText(path);
        // The match is byte for byte, spaces and line breaks included, and the first hit wins. A
        // text that occurs several times in a file must therefore be chosen so that its first
        // place is the wanted one, and a new layout of a data file can make a test lose its place.
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from << " in " << file;
        // The expectation above does not stop the test, so this leaves the file untouched and
        // answers 0, which no real line has, since lines count from 1.
        if (at == std::string::npos) return 0;
        text.replace(at, from.size(), to);
        testsupport::WriteText(path, text);
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
    }

private:
    testsupport::TempFolder folder_;
};

// Keeps the order and the number of problems, so comparing the result with a whole list also
// catches a surplus line or a changed order.
std::vector<std::string> Lines(const platform::data::Problems& problems) {
    std::vector<std::string> lines;
    for (const auto& p : problems) lines.push_back(p.Line());
    return lines;
}

}  // namespace

TEST(GameData, TheShippedFolderChecksCleanAndIsWhatTheGamePlays) {
    content::GameData data;
    platform::data::Problems problems;
    // The streamed message is evaluated only when the assertion fails, so a clean read never
    // indexes the empty list.
    ASSERT_TRUE(content::ReadGameData(content::DefaultGameDataFolder(), data, problems)) << Lines(problems)[0];
    const content::GameData& played = content::LoadedGameData();
    ASSERT_EQ(played.levels.size(), 20u);
    ASSERT_EQ(played.variants.size(), 20u);
    ASSERT_EQ(played.weapons.size(), 10u);
    // The shop's guns follow two others, so Gun0 is row 2 and Gun7 is row 9, the last of the ten.
    // The size check above keeps these indexes in range for the played rows.
    for (size_t k = 0; k < 8; ++k) {
        EXPECT_EQ(played.weapons[k + 2].name, "Gun" + std::to_string(k));
        EXPECT_EQ(played.weapons[k + 2].shop.price, data.weapons[k + 2].shop.price);
    }
    // Addresses are compared, not contents: each accessor must hand out the loaded data's own
    // rows. A copy with equal values would fail here.
    EXPECT_EQ(&content::WeaponRows(), &played.weapons);
    EXPECT_EQ(&content::GamePlayLevelRows(), &played.levels);
    EXPECT_EQ(&content::VariantRows(), &played.variants);
    EXPECT_EQ(&content::ZombieKinds(), &played.zombies);
    for (const content::VariantRow& row : played.variants)
        for (const std::string& kind : row.kinds) EXPECT_EQ(content::ZombieKindNamed(kind).name, kind);
}

// Runs a table of single edits. Each one must make the read fail and yield exactly the expected
// line, so a fault that sets off follow-on problems fails too.
TEST(GameData, APlantedFaultIsOneLineWithFileLineAndField) {
    // `from` must occur in `file`, and `expected` must hold an "@": the loop passes the position
    // it finds straight to replace(), which throws when there is none.
    struct Case {
        const char* name;
        const char* file;
        const char* from;
        const char* to;
        std::string expected;  // "@" stands for the edited line's number
    };
    // The cases cover wrong types, ranges, unknown names, broken JSON, and rules that tie two
    // fields or two files together, such as a wave's kinds to zombies.json or the German
    // placeholders to the English ones. The two spawn marker cases share one message because
    // length and range are one rule: [11.0, -160.0] leaves -40 to 40, and [11.0] has one number
    // instead of two.
    const Case cases[] = {
        {"a price that is no whole number", "guns.json", "\"price\": 1500", "\"price\": 15.5",
         "guns.json:@: shop.price must be a whole number from 0 to 1000000"},
        {"a price too high", "guns.json", "\"price\": 7000", "\"price\": 7000000",
         "guns.json:@: shop.price must be a whole number from 0 to 1000000"},
        {"a text where a number belongs", "guns.json", "\"clip\": 12", "\"clip\": \"twelve\"",
         "guns.json:@: clip must be a whole number from 1 to 1000"},
        {"a field the game does not know", "zombies.json", "\"bulk\": 0.85", "\"bulk\": 0.85, \"speed\": 2",
         "zombies.json:@: unknown field speed"},
        {"a kind nobody defined", "waves.json", "\"Runner\"", "\"Runer\"",
         "waves.json:@: kinds names \"Runer\", which zombies.json does not have"},
        {"a broken comma", "levels/07.json", "\"minutes\": 0,", "\"minutes\": 0",
         "levels/07.json:@: is not JSON: expected ',' or '}'"},
        {"a minute count out of range", "levels/12.json", "\"minutes\": 3", "\"minutes\": 90",
         "levels/12.json:@: minutes must be a whole number from 0 to 59"},
        {"a colour out of range", "levels/02.json", "\"ground\": [0.4, 0.4, 0.42]", "\"ground\": [0.4, 4, 0.42]",
         "levels/02.json:@: ground must be a list of 3 numbers from 0 to 1"},
        {"a surface the game has no name for", "levels/02.json", "\"material\": \"brick\"", "\"material\": \"marble\"",
         "levels/02.json:@: arena.objects.material must be one of grass, dirt, asphalt, brick, wood, metal, concrete, "
         "water, glass"},
        {"an object of no known type", "levels/02.json", "\"type\": \"car\"", "\"type\": \"bus\"",
         "levels/02.json:@: arena.objects.type must be one of block, building, patch, fence, car, tree, lamp"},
        {"a fog that ends before it begins", "levels/05.json", "\"fogTo\": 90", "\"fogTo\": 20",
         "levels/05.json:@: arena.light.fogTo must be more than fogFrom"},
        {"a zombie kind with no health", "zombies.json", "\"health\": 100", "\"health\": 0",
         "zombies.json:@: health must be a number from 1 to 100000"},
        {"a spawn marker outside the walls", "levels/06.json", "[11.0, -16.0]", "[11.0, -160.0]",
         "levels/06.json:@: an item of arena.spawns must be a list of 2 numbers from -40 to 40"},
        {"a spawn marker with no z", "levels/06.json", "[11.0, -16.0]", "[11.0]",
         "levels/06.json:@: an item of arena.spawns must be a list of 2 numbers from -40 to 40"},
        {"one drum spot for two drums", "levels/06.json", "\"drumSpots\": [\n      [2.0, -2.0],", "\"drumSpots\": [",
         "levels/06.json:@: arena.drumSpots must list 2 spots, one for each of arena.drums"},
        {"a night that is no yes or no", "levels/06.json", "\"night\": true", "\"night\": 1",
         "levels/06.json:@: arena.light.night must be true or false"},
        {"a lamp that reaches too far", "levels/06.json", "\"reach\": 15", "\"reach\": 400",
         "levels/06.json:@: arena.objects.reach must be a number from 2 to 40"},
        {"sights that scatter more than the hip", "guns.json", "\"aimed\": 0.5}", "\"aimed\": 2}",
         "guns.json:@: spread.aimed must be no more than spread.hip"},
        {"an accuracy bar beside the spread it comes from", "guns.json", "\"price\": 0,",
         "\"accuracy\": 70, \"price\": 0,", "guns.json:@: shop.accuracy must not be given with spread: the bar comes "
         "from the spread"},
        {"full damage beyond the range", "guns.json", "\"from\": 30,", "\"from\": 300,",
         "guns.json:@: falloff.from must be no more than range"},
        {"a recoil without its settling", "guns.json", ", \"settle\": 10}", "}",
         "guns.json:@: recoil.settle is missing"},
        {"an English caption left empty", "text/en.json", "\"common.play\": \"PLAY\"", "\"common.play\": \"\"",
         "text/en.json:@: common.play must be a non-empty text of at most 600 bytes"},
        {"an English key the game never asks for", "text/en.json", "\"common.play\": \"PLAY\"",
         "\"common.play\": \"PLAY\", \"common.plya\": \"PLAY\"",
         "text/en.json:@: unknown field common.plya"},
        {"a German key of a level objective that is not there", "text/de.json", "\"levels.07.objectives.2\"",
         "\"levels.07.objectives.3\"", "text/de.json:@: unknown field levels.07.objectives.3"},
        {"a German value the game never fills", "text/de.json", "\"{n} FPS\"", "\"{m} FPS\"",
         "text/de.json:@: settings.fps names {m}, which the English words do not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case keeps the faults apart; with a shared one, the second case
        // would already report two.
        DataCopy copy;
        int line = copy.Replace(c.file, c.from, c.to);
        if (std::string(c.name) == "a broken comma") ++line;  // the reader stops at the next field
        std::string expected = c.expected;
        expected.replace(expected.find('@'), 1, std::to_string(line));
        content::GameData data;
        platform::data::Problems problems;
        EXPECT_FALSE(content::ReadGameData(copy.Path(), data, problems));
        EXPECT_EQ(Lines(problems), std::vector<std::string>{expected});
    }
}

// Plants four faults in four files and expects all of them from one read, so a fault in one file
// must not end the reading of the rest. The expected order is guns, levels, English, German,
// whatever the order of planting.
TEST(GameData, MissingFilesAndAWrongShopAreNamed) {
    DataCopy copy;
    std::filesystem::remove(copy.Path() / "levels" / "07.json");
    std::filesystem::remove(copy.Path() / "text" / "de.json");
    copy.Replace("text/en.json", "\"common.play\": \"PLAY\",", "");
    const int gun = copy.Replace("guns.json", "\"name\": \"Gun3\"", "\"name\": \"Gun9\"");
    content::GameData data;
    platform::data::Problems problems;
    EXPECT_FALSE(content::ReadGameData(copy.Path(), data, problems));
    EXPECT_EQ(Lines(problems),
              (std::vector<std::string>{"guns.json:" + std::to_string(gun - 1) +
                                            ": gun 6 must be named \"Gun3\" and have a shop listing: the guns after "
                                            "the first two are the shop's Gun0 to Gun7",
                                        "levels/07.json: is missing", "text/en.json:1: common.play is missing",
                                        "text/de.json: is missing"}));
}

TEST(GameData, CheckDataAnswersZeroOrOneWithItsLines) {
    std::ostringstream out, err;
    // The answer is 0 for a clean folder and 1 otherwise. The good news goes to the first stream
    // and the problems to the second, and the other stream stays empty in both cases.
    EXPECT_EQ(app::CheckGameData(content::DefaultGameDataFolder().string(), out, err), 0);
    EXPECT_NE(out.str().find("no problems"), std::string::npos);
    EXPECT_EQ(err.str(), "");

    DataCopy copy;
    const int line = copy.Replace("guns.json", "\"price\": 500", "\"price\": -1");
    std::ostringstream out2, err2;
    EXPECT_EQ(app::CheckGameData(copy.Path().string(), out2, err2), 1);
    EXPECT_EQ(out2.str(), "");
    EXPECT_EQ(err2.str(), "guns.json:" + std::to_string(line) + ": shop.price must be a whole number from 0 to 1000000\n");

    std::ostringstream out3, err3;
    // A folder that does not exist is reported file by file, like a folder with nothing in it. The
    // 22 characters compared are the first line with its line break; what follows is left open.
    EXPECT_EQ(app::CheckGameData((copy.Path() / "nowhere").string(), out3, err3), 1);
    EXPECT_EQ(err3.str().substr(0, 22), "guns.json: is missing\n");
}

// Makes valid edits, so the read must succeed and carry the new values into the rows. Row 5 is
// Gun3, whose shipped price is 1500; the horde edited is the first in waves.json, hence variant 0.
TEST(GameData, AChangedFileChangesTheGame) {
    DataCopy copy;
    copy.Replace("guns.json", "\"price\": 1500", "\"price\": 123");
    copy.Replace("waves.json", "\"horde\": 0", "\"horde\": 3");
    copy.Replace("levels/01.json", "\"title\": \"Outskirts\"", "\"title\": \"Far Fields\"");
    content::GameData data;
    platform::data::Problems problems;
    ASSERT_TRUE(content::ReadGameData(copy.Path(), data, problems));
    EXPECT_EQ(data.weapons[5].shop.price, 123);
    EXPECT_EQ(data.variants[0].horde, 3);
    EXPECT_EQ(data.levels[0].title, "Far Fields");
}

namespace {

// The shipped data with mods beside it: the example "cheap" (gun 3 for 300
// coins), "broken" (a copy of guns.json with a line that is no JSON) and
// "zcity" (level 1 renamed), so their name order is broken, cheap, zcity.
class ModdedData : public DataCopy {
public:
    // The base class is built first, so Path() already leads to a full copy here. Single files are
    // copied into mod folders that have to exist beforehand, which is why each folder is created
    // first.
    ModdedData() {
        std::filesystem::create_directories(Path() / "mods");
        std::filesystem::copy(std::filesystem::path(ZT_EXAMPLE_MODS_DIR) / "cheap", Path() / "mods" / "cheap",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(Path() / "mods" / "broken");
        std::filesystem::copy(Path() / "guns.json", Path() / "mods" / "broken" / "guns.json");
        // After the first comma the reader wants a key and meets the second comma on the same
        // line, so this number needs no step to the next line.
        brokenLine = Replace("mods/broken/guns.json", "\"price\": 500,", "\"price\": 500,,");
        std::filesystem::create_directories(Path() / "mods" / "zcity" / "levels");
        std::filesystem::copy(Path() / "levels" / "01.json", Path() / "mods" / "zcity" / "levels" / "01.json");
        Replace("mods/zcity/levels/01.json", "\"title\": \"Outskirts\"", "\"title\": \"City Limits\"");
        // A folder whose name starts with a dot is expected to be passed over: its unreadable file
        // must lead neither to a loaded nor to a skipped mod.
        std::filesystem::create_directories(Path() / "mods" / ".hidden");
        testsupport::WriteText((Path() / "mods" / ".hidden" / "guns.json").string(), "not even JSON");
    }
    // Line of the planted fault within the broken mod's guns.json, kept for the tests that build
    // the expected problem text.
    int brokenLine = 0;
};

}  // namespace

TEST(GameDataMods, ModsOverlayFileByFileInNameOrderAndABrokenOneIsSkippedWithItsLine) {
    ModdedData data;
    content::GameData out;
    platform::data::Problems problems;
    content::ModReport mods;
    // The read succeeds although one mod is broken: `problems` is for the base data and stays
    // empty, while a mod's own problems travel in the report's skipped entry.
    ASSERT_TRUE(content::ReadGameDataWithMods(data.Path(), out, problems, mods));
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(mods.loaded, (std::vector<std::string>{"cheap", "zcity"}));
    ASSERT_EQ(mods.skipped.size(), 1u);
    EXPECT_EQ(mods.skipped[0].name, "broken");
    EXPECT_EQ(Lines(mods.skipped[0].problems),
              std::vector<std::string>{"mods/broken/guns.json:" + std::to_string(data.brokenLine) +
                                       ": is not JSON: expected a key in double quotes"});
    // Row 5 is Gun3 and row 3 is Gun1. Level 2 keeps its base title because zcity brings just
    // levels/01.json: a mod replaces the files it has and leaves the others.
    EXPECT_EQ(out.weapons[5].name, "Gun3");
    EXPECT_EQ(out.weapons[5].shop.price, 300) << "the cheap mod's guns.json";
    EXPECT_EQ(out.weapons[3].shop.price, 500) << "the rest as the base has it";
    EXPECT_EQ(out.levels[0].title, "City Limits") << "zcity's level file over the base's";
    EXPECT_EQ(out.levels[1].title, "Main Street");

    std::ostringstream said, err;
    // The check is stricter than the read: the same folder that loaded above answers 1 here. The
    // mod's problem comes first, then the line saying that it was skipped.
    EXPECT_EQ(app::CheckGameData(data.Path().string(), said, err), 1) << "a folder with a skipped mod is not clean";
    EXPECT_EQ(err.str(), Lines(mods.skipped[0].problems)[0] + "\nmods/broken: skipped; the game runs without it\n");
}

// A guns.json from before the guns had spreads (the example mod's) gives the shop's accuracy bar instead: the
// spread comes from the bar, so its guns scatter as the shipped ones do, with the shipped bars; they neither kick
// nor lose damage with distance, and the kit's own guns, which have no bar, take the plain spread.
TEST(GameDataMods, AnOlderGunsFileGivesTheBarAndTheSpreadComesFromIt) {
    DataCopy copy;
    // The older file takes the place of the base's guns.json instead of lying under mods, so the
    // base reading itself must accept it. Without overwrite_existing the copy would fail, as the
    // target is already there.
    std::filesystem::copy_file(std::filesystem::path(ZT_EXAMPLE_MODS_DIR) / "cheap" / "guns.json",
                               copy.Path() / "guns.json", std::filesystem::copy_options::overwrite_existing);
    content::GameData older, shipped;
    platform::data::Problems problems;
    ASSERT_TRUE(content::ReadGameData(copy.Path(), older, problems)) << Lines(problems)[0];
    ASSERT_TRUE(content::ReadGameData(content::DefaultGameDataFolder(), shipped, problems));
    for (size_t i = 0; i < older.weapons.size(); ++i) {
        const kit::Handling& h = older.weapons[i].handling;
        SCOPED_TRACE(older.weapons[i].name);
        if (i >= 2) {
            // The spread is worked out from the bar, so it is compared with a tolerance for float
            // rounding; the bars are whole numbers and must match exactly.
            EXPECT_FLOAT_EQ(h.spread, shipped.weapons[i].handling.spread);
            EXPECT_EQ(older.weapons[i].shop.accuracy, shipped.weapons[i].shop.accuracy);
        } else {
            EXPECT_FLOAT_EQ(h.spread, 1.0f);  // the kit's guns, where a row gives none
        }
        // Aiming narrows the spread to a third when the file gives no value for it: the plain 1.0
        // becomes about 0.333.
        EXPECT_FLOAT_EQ(h.aimedSpread, h.spread / 3);
        EXPECT_EQ(h.climb, 0);
        EXPECT_EQ(h.damageFloor, 1);
    }
    EXPECT_EQ(shipped.weapons[7].shop.accuracy, 95) << "the marksman rifle's eighth of a degree";
}

TEST(GameDataMods, TheShopShowsTheModsPrice) {
    ModdedData data;
    std::filesystem::remove_all(data.Path() / "mods" / "broken");
    platform::data::Problems problems;
    content::ModReport mods;
    // Unlike ReadGameData, this changes the data the whole process plays, which the console below
    // then shows. That is why the shipped folder must be loaded again before the test ends.
    ASSERT_TRUE(content::LoadGameData(data.Path(), problems, &mods));
    testsupport::TempFolder player;
    {
        // The block makes sure the console is gone before the shipped data is loaded back.
        app::ConsoleOptions options;
        options.dataDir = player.Path().string();
        options.scene = "PlayerSelection";
        std::ostringstream out;
        app::Console console(options, out);
        console.Execute("frames 2");
        console.Execute("tap Gun3Button");
        console.Execute("frames 1");
        // Drops what the earlier commands printed, so the comparison sees the answer to the next
        // command alone.
        out.str("");
        console.Execute("text GunPriceTxt");
        EXPECT_EQ(out.str(), "= $300\n");
    }
    // The rest of this process plays the shipped data again.
    ASSERT_TRUE(content::LoadGameData(content::DefaultGameDataFolder(), problems));
    // Confirms the way back: later tests in this process read the same shared rows.
    EXPECT_EQ(content::WeaponRows()[5].shop.price, 1500);
}

// A mod may replace a text: its text/de.json stands for the base's whole, and what it leaves out is
// shown in English.
TEST(GameDataMods, AModsTextFileReplacesTheWordsOfItsLanguage) {
    DataCopy data;
    std::filesystem::create_directories(data.Path() / "mods" / "words" / "text");
    // One key is enough for a German file to be valid, whereas the English file must have them
    // all, since it is what other languages fall back on.
    testsupport::WriteText((data.Path() / "mods" / "words" / "text" / "de.json").string(),
                           "{\n  \"common.play\": \"LOS!\"\n}\n");
    platform::data::Problems problems;
    content::ModReport mods;
    ASSERT_TRUE(content::LoadGameData(data.Path(), problems, &mods));
    EXPECT_EQ(mods.loaded, std::vector<std::string>{"words"});
    // Find answers null for a key the language lacks, so the pointer is checked before it is read.
    // A null for "common.back" also shows that the base's German words are not mixed in.
    ASSERT_NE(platform::Texts::Find("de", "common.play"), nullptr);
    EXPECT_EQ(*platform::Texts::Find("de", "common.play"), "LOS!");
    EXPECT_EQ(platform::Texts::Find("de", "common.back"), nullptr) << "left out: shown in English";
    EXPECT_EQ(platform::Texts::English("common.play"), "PLAY");
    // The rest of this process plays the shipped data again.
    ASSERT_TRUE(content::LoadGameData(content::DefaultGameDataFolder(), problems));
    // Loading the shipped folder must replace the words as well as the rows, or the mod's "LOS!"
    // would stay for later tests.
    EXPECT_EQ(*platform::Texts::Find("de", "common.play"), "SPIELEN");
}
