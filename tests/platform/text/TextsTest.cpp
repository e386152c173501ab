// The words on screen by key: the widget keeps the English, a drawing in
// another language shows that language's words, and the language is the
// player's choice or the system's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"
#include "platform/settings/Settings.h"
#include "platform/text/Texts.h"

namespace {

using platform::Texts;

// A language of its own, so the game's tables stay as they are for the tests after this one.
constexpr const char* kOther = "xx";

// Every test starts from a memory-only preference store and two small tables that differ on
// purpose: "xx" lacks t.gone, and only "xx" has level.1. That gives both kinds of gap, a key the
// other language is missing and one whose English comes from outside the tables.
class TextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Preferences::Use(std::make_unique<platform::MemoryPreferenceStore>());
        Texts::Install("en", {{"t.play", "PLAY"}, {"t.reward", "Reward in {seconds}"}, {"t.gone", "ONLY ENGLISH"},
                              {"t.line", "First line.\n"}, {"t.typed", "Zombies ahead"}});
        Texts::Install(kOther, {{"t.play", "SPIELEN"}, {"t.reward", "Belohnung in {seconds}"},
                                {"t.line", "Erste Zeile.\n"}, {"t.typed", "Zombies voraus, bleib wach"},
                                {"level.1", "Finde den Hof"}});
    }
    void TearDown() override {
        // The game's own words again, for whatever runs after this in the process.
        Texts::Install(kOther, {});
        // nullopt withdraws the list a test has set, so the languages come from the environment
        // again. An empty list would not do that: it counts as a list that names no language.
        Texts::SetSystemLanguages(std::nullopt);
        // SetUp replaced the "en" table, so the game data is loaded again to bring its words back.
        // A failed load is reported here, since later tests would otherwise run on the small
        // tables.
        platform::data::Problems problems;
        EXPECT_TRUE(content::LoadGameData(content::DefaultGameDataFolder(), problems));
    }
    // The result may point into storage, which ends with this function, so it is copied into a
    // string of its own before returning.
    static std::string Shown(const engine::Text& text, const char* language) {
        std::string storage;
        return std::string(Texts::Shown(text, language, storage));
    }
};

TEST_F(TextsTest, TheWidgetHoldsTheEnglishAndADrawingInAnotherLanguageShowsItsWords) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        engine::TextValues values;
        const char* english;
        const char* other;
    };
    // The third row joins two keys. The first ends in a newline, so no space is put before PLAY,
    // and the same holds for the other language's words.
    const Case cases[] = {
        {"one key", {"t.play"}, {}, "PLAY", "SPIELEN"},
        {"a value filled in", {"t.reward"}, {{"seconds", "5"}}, "Reward in 5", "Belohnung in 5"},
        {"two keys, no space after a line's end", {"t.line", "t.play"}, {}, "First line.\nPLAY",
         "Erste Zeile.\nSPIELEN"},
        {"a key the language lacks", {"t.gone"}, {}, "ONLY ENGLISH", "ONLY ENGLISH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Text text;
        Texts::Set(text, c.keys, c.values);
        EXPECT_EQ(text.text, c.english) << "what the game, the console and the bot read";
        EXPECT_EQ(Shown(text, "en"), c.english);
        EXPECT_EQ(Shown(text, kOther), c.other);
    }
}

// The keys stay with the widget after Set, and the drawing weighs the current text against their
// English. The whole English gives the whole translation, a beginning of it gives the same share
// of the translation, and anything else is shown untouched.
TEST_F(TextsTest, ATextWrittenSinceWithoutItsKeysIsShownAsWrittenAndATypedOneAsTheSameShare) {
    engine::Text text;
    Texts::Set(text, "t.play");
    text.text = "$120";  // a value written over it
    EXPECT_EQ(Shown(text, kOther), "$120");

    // Typed letter by letter: 6 of the 13 English letters show 6/13 of the other language's 26.
    Texts::Set(text, "t.typed");
    // 26 * 6 / 13 is 12, so the first 12 characters are shown, which cuts the second word after
    // "vora".
    text.text = "Zombie";
    EXPECT_EQ(Shown(text, kOther), "Zombies vora");
    // The lower end of the share: no letters typed shows none of the translation, not all of it.
    // The full sentence below is the upper end, 13 of 13.
    text.text.clear();
    EXPECT_EQ(Shown(text, kOther), "");
    text.text = "Zombies ahead";
    EXPECT_EQ(Shown(text, kOther), "Zombies voraus, bleib wach");

    // Words from elsewhere in the data: the other language's under the key, else those words.
    Texts::SetWithEnglish(text, "level.1", "Search the farm");
    EXPECT_EQ(text.text, "Search the farm");
    EXPECT_EQ(Shown(text, kOther), "Finde den Hof");
    // level.2 is in neither table, so the English given here is the only wording there is.
    Texts::SetWithEnglish(text, "level.2", "Reach the road");
    EXPECT_EQ(Shown(text, kOther), "Reach the road");
}

TEST_F(TextsTest, AKeyTheLanguageLacksIsWarnedOfOnceAndAValueWithoutANameStaysAsWritten) {
    engine::LogCapture lines;
    engine::Text text;
    Texts::Set(text, "t.gone");
    // Drawing happens every frame, so a warning for each drawing would flood the log. Three
    // drawings must leave one line.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Shown(text, kOther), "ONLY ENGLISH");
    Texts::SetWithEnglish(text, "level.2", "Reach the road");
    Shown(text, kOther);
    EXPECT_EQ(lines.Count(engine::LogLevel::Warning, "text/xx.json has no t.gone: shown in English"), 1);
    EXPECT_EQ(lines.Count(engine::LogLevel::Warning, "text/xx.json has no level.2: shown in English"), 1);
    // One line for each of the two missing keys and nothing besides, so the count also catches
    // warnings with another wording.
    EXPECT_EQ(lines.Lines().size(), 2u);
    Shown(text, "en");
    EXPECT_EQ(lines.Lines().size(), 2u) << "English is never missing a key";

    // {c} has no value and the last brace is never closed; both stay in the result as they are.
    EXPECT_EQ(Texts::Fill("{a} and {b} but {c} {", {{"a", "1"}, {"b", "2"}}), "1 and 2 but {c} {");
}

TEST_F(TextsTest, TheLanguageIsThePlayersChoiceElseTheSystemsFirstOneWithWordsElseEnglish) {
    using platform::Settings;
    struct Case {
        int setting;
        std::vector<std::string> system;
        const char* chosen;
    };
    // Setting 0 walks the system's list in order. In the first row fr has no table and is passed
    // over, then xx-XX is cut to xx and wins before en is reached. Settings 1 and 2 give en and de
    // although the system asks for xx.
    const Case cases[] = {
        {0, {"fr_FR.UTF-8", "xx-XX", "en"}, "xx"},
        {0, {"fr", "en_GB"}, "en"},
        {0, {"C"}, "en"},
        {0, {}, "en"},
        {1, {"xx"}, "en"},
        {2, {"xx"}, "de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Settings::Set(Settings::Language, c.setting);
        Texts::SetSystemLanguages(c.system);
        EXPECT_EQ(Texts::Chosen(), c.chosen);
    }
    struct Locale {
        const char* locale;
        const char* language;
    };
    // The language is what stands before the first underscore, hyphen, dot or at sign, in lower
    // case. C and POSIX name no language and give an empty string.
    for (const Locale l : {Locale{"de_AT.UTF-8", "de"}, Locale{"DE-ch", "de"}, Locale{"en", "en"},
                           Locale{"POSIX", ""}, Locale{"C.UTF-8", ""}, Locale{"sr@latin", "sr"}})
        EXPECT_EQ(Texts::LanguageOf(l.locale), l.language) << l.locale;
}

TEST_F(TextsTest, WithoutTheWindowsListTheSystemsLanguagesComeFromTheEnvironmentLanguageFirst) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        std::vector<std::string> expected;
    };
    // In the first row LANGUAGE is split at its colons, and de_DE and de count once. LC_ALL adds
    // en, and since it is set, LANG's it is not used. The second row shows LC_MESSAGES going
    // before LANG in the same way.
    const Case cases[] = {
        {"de_DE:fr:de", "en_US.UTF-8", nullptr, "it_IT.UTF-8", {"de", "fr", "en"}},
        {nullptr, nullptr, "fr_FR.UTF-8", "it_IT.UTF-8", {"fr"}},
        {nullptr, nullptr, nullptr, "de_CH.UTF-8", {"de"}},
        {nullptr, nullptr, nullptr, "C", {}},
    };
    Texts::SetSystemLanguages(std::nullopt);  // no list from a window
    for (const Case& c : cases) {
        // A null value removes the variable, so that a value from the row before cannot leak into
        // this one.
        auto put = [](const char* name, const char* value) {
            if (value) setenv(name, value, 1);
            else unsetenv(name);
        };
        put("LANGUAGE", c.language);
        put("LC_ALL", c.all);
        put("LC_MESSAGES", c.messages);
        put("LANG", c.lang);
        EXPECT_EQ(Texts::SystemLanguages(), c.expected) << (c.lang ? c.lang : "");
    }
    // The environment belongs to the whole process, so the last row's values are taken out again.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
}

}  // namespace
