// The language changes only what the window draws: with Deutsch chosen the
// console, the bot and a transcript see the very game they see in English,
// while the drawing of the same frames shows the German words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/WindowGame.h"
#include "platform/input/Input.h"
#include "platform/present/DrawView.h"
#include "support/ConsoleTranscript.h"
#include "support/TempFolder.h"

namespace {

// "#draw" is no command: the texts the window would draw now are noted instead.
const std::vector<std::string> kScript = {
    "wait 4", "ad accept", "wait 1", "#draw", "text PlayButton", "text ResetButton",
    "tap SettingsButton", "frames 2", "#draw", "text SettingCaption21", "text SettingValue6",
    "tap SettingsBackButton", "tap PlayButton", "wait 2", "#draw", "text Title",
    "tap PlayButton", "wait 2", "#draw", "text Title", "text InfoText", "text PlayerObject0", "text RangeText",
    "set GameManager.CurrentLevel 2", "load GamePlay", "wait 2", "#draw", "text InstructionText", "text CountDown",
    "tap PauseButton", "frames 2", "ad close", "frames 2", "#draw", "text PauseMenuTitle", "text ResumeButton",
    "tap ResumeButton", "wait 1", "call GameManager.GameLoose 0", "wait 6", "#draw", "text GameOverText",
    "text LevelFailedTitle", "text RetryButton", "state",
};

struct Played {
    std::vector<std::string> transcript;
    std::vector<std::string> drawn;  // every text drawn at the script's marks
};

// The script in a data folder whose player chose `language` (1 English, 2 Deutsch) in an earlier run.
Played Play(int language) {
    testsupport::TempFolder folder;
    {
        testsupport::Transcript earlier(folder.Path().string(), "SplashScreen");
        earlier.Do({"setpref SettingsLanguage " + std::to_string(language)});
    }
    Played run;
    testsupport::Transcript t(folder.Path().string(), "SplashScreen", 11);
    present::ViewCollector collector;
    present::DrawView view;
    for (const std::string& line : kScript) {
        if (line != "#draw") {
            t.Do({line});
            continue;
        }
        collector.Collect(view, app::ViewOptions(platform::Input::Current()));
        for (const present::DrawWidget& w : view.widgets)
            if (w.kind == present::WidgetKind::Text) run.drawn.emplace_back(w.text);
    }
    run.transcript = t.All();
    return run;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(Language, AConsoleRunWithDeutschChosenPrintsTheSameTranscriptAsWithEnglish) {
    const Played english = Play(1);
    const Played deutsch = Play(2);
    ASSERT_GT(english.transcript.size(), kScript.size()) << "the script ran";
    EXPECT_EQ(deutsch.transcript, english.transcript);
    // The answers are the English words, with Deutsch chosen too.
    for (const char* answer : {"= PLAY", "= LANGUAGE", "= OFF", "= GUN SHOP", "= PAUSED", "= LEVEL FAILED",
                               "= The zombies overran you."})
        EXPECT_TRUE(Has(deutsch.transcript, answer)) << answer;
    // The same frames, drawn: English in the one, German in the other.
    for (const char* words : {"PLAY", "SETTINGS", "LANGUAGE", "CHOOSE A LEVEL", "Outskirts", "GUN SHOP", "PAUSED",
                              "LEVEL FAILED"}) {
        EXPECT_TRUE(Has(english.drawn, words)) << words;
        EXPECT_FALSE(Has(deutsch.drawn, words)) << words;
    }
    for (const char* words : {"SPIELEN", "EINSTELLUNGEN", "SPRACHE", "WÄHLE EIN LEVEL", "Stadtrand", "WAFFENLADEN", "PAUSE",
                              "LEVEL VERLOREN", "Die Zombies haben dich überrannt.", "Halte das Diner, bis die Straße frei ist"})
        EXPECT_TRUE(Has(deutsch.drawn, words)) << words;
}

}  // namespace
