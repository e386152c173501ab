// The menus played through the console the way a player goes through them:
// splash, main menu, level map, gun shop, briefing, a level, and back again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "support/ConsoleTranscript.h"
#include "support/SceneQueries.h"
#include "support/TempFolder.h"

namespace {

const std::string kLevelOneBriefing =
    "Alpha 1!!  This is your Driving Test pick some passeger and drop them in City so Let's Go.";

class Road : public ::testing::Test {
protected:
    testsupport::TempFolder dir;

    // The game's own scenes, whatever a test of one menu registered under their names before.
    void SetUp() override { content::RegisterAllScenes(); }

    // Runs frames one at a time until the named scene is the active one, then its first frame.
    static void Reach(testsupport::Transcript& game, const std::string& scene, int maxFrames = 600) {
        for (int f = 0; f < maxFrames && game.Answer("scene") != scene; ++f) game.Do({"frames 1"});
        ASSERT_EQ(game.Answer("scene"), scene);
        game.Do({"frames 1"});
    }
    // Taps a button and fails on any refusal.
    static std::vector<std::string> Tap(testsupport::Transcript& game, const std::string& button) {
        auto lines = game.Do({"tap " + button});
        for (const auto& l : lines) EXPECT_NE(l.rfind("! ", 0), 0u) << "tap " << button << ": " << l;
        return lines;
    }
    // Shoots the nearest living head, a frame between shots, until the level is won, then waits for its dialog.
    static void WinTheLevel(testsupport::Transcript& game, int kills) {
        for (int attempt = 0; attempt < 3000 && game.State()["GamePlayManager"]["Totalkills"] < kills; ++attempt)
            game.Do({"shoot Head", "frames 1"});
        ASSERT_EQ(game.State()["GamePlayManager"]["Totalkills"], kills);
        game.Do({"wait 8"});
        ASSERT_EQ(game.Answer("active LevelComplete"), "true");
    }
    // An interstitial or the consent dialog that covers the screen, closed as a player would: a finger
    // cannot reach the buttons under it.
    static void PutAwayAds(testsupport::Transcript& game) { game.Do({"ad close", "ad accept"}); }
    // From the main menu to the gun shop of a level, by taps alone, an ad over the menu put away first.
    static void FromTheMenuIntoTheShop(testsupport::Transcript& game, int level) {
        PutAwayAds(game);
        Tap(game, "PlayButton");
        Reach(game, "LevelSelection");
        EXPECT_EQ(game.Answer("active Lock" + std::to_string(level)), "false") << "level " << level << " is open";
        Tap(game, "Level" + std::to_string(level));
        Tap(game, "PlayButton");
        Reach(game, "PlayerSelection");
    }
};

TEST_F(Road, ANewPlayerTapsFromTheSplashIntoTheFirstLevel) {
    testsupport::Transcript game(dir.Path().string(), "SplashScreen");
    Reach(game, "MainMenu");
    // Consent before any ad: the menu waits until the SDK is up and knows that the rules apply, asks for the
    // consent dialog, shows it, and only once the player has answered asks for a banner and an interstitial
    // and shows the banner (and asks for the next one).
    game.Do({"wait 2"});
    EXPECT_EQ(game.Answer("active AdConsentDialog"), "true");
    game.Do({"ad accept", "wait 1"});
    std::vector<std::string> asked;
    for (const std::string& line : game.All())
        for (const char* call : {"LoadConsentDialog", "shown ConsentDialog", "consent granted", "RequestBanner",
                                 "RequestInterstitial", "ShowBanner", "shown Banner"})
            if (line.rfind(std::string("event ad ") + call, 0) == 0) asked.push_back(call);
    EXPECT_EQ(asked, (std::vector<std::string>{"LoadConsentDialog", "shown ConsentDialog", "consent granted",
                                               "RequestBanner", "RequestInterstitial", "ShowBanner", "RequestBanner",
                                               "shown Banner"}));

    Tap(game, "PlayButton");
    Reach(game, "LevelSelection");
    EXPECT_EQ(game.Answer("active Lock1"), "false");
    for (int level = 2; level <= 10; ++level)
        EXPECT_EQ(game.Answer("active Lock" + std::to_string(level)), "true") << level;
    Tap(game, "Rightbtn");
    for (int level = 11; level <= 20; ++level)
        EXPECT_EQ(game.Answer("active Lock" + std::to_string(level)), "true") << level;
    Tap(game, "leftbtn");
    Tap(game, "Level1");
    Tap(game, "PlayButton");
    Reach(game, "PlayerSelection");

    EXPECT_EQ(game.Answer("text CurentCash"), "$0");
    EXPECT_EQ(game.Answer("text GunPriceTxt"), "$0");
    EXPECT_EQ(game.Answer("active BuyButton"), "false") << "gun 0 is owned";
    Tap(game, "playButton");
    Reach(game, "CutScenZombie");
    EXPECT_EQ(game.Answer("pref SelectedGun"), "0");

    // Typed a letter at a time, each text a beginning of the level's briefing.
    std::string before = game.Answer("text Briefing");
    EXPECT_LE(before.size(), 2u);
    int grew = 0;
    for (int f = 0; f < 30; ++f) {
        game.Do({"frames 1"});
        const std::string now = game.Answer("text Briefing");
        ASSERT_EQ(kLevelOneBriefing.rfind(now, 0), 0u) << now;
        ASSERT_LE(now.size(), before.size() + 1) << "one letter at a time";
        grew += now.size() > before.size();
        before = now;
    }
    EXPECT_GT(grew, 3);

    Tap(game, "SkipButton");
    Reach(game, "GamePlay", 5);
    const auto state = game.State();
    EXPECT_EQ(state["GameController"]["currentLevel"], 1);
    EXPECT_EQ(state["GameManager"]["SessionStatus"], 1);
    EXPECT_EQ(state["GameManager"]["CurrentPlayer"], 1);
}

TEST_F(Road, WinsOpenTheNextLevelOnTheMapAndTheStrongerGunsInTheShop) {
    testsupport::Transcript game(dir.Path().string(), "MainMenu");
    FromTheMenuIntoTheShop(game, 1);
    Tap(game, "playButton");
    Reach(game, "CutScenZombie");
    Tap(game, "SkipButton");
    Reach(game, "GamePlay", 5);
    WinTheLevel(game, 3);

    PutAwayAds(game);
    Tap(game, "HomeButton");
    Reach(game, "MainMenu");
    FromTheMenuIntoTheShop(game, 2);  // level 2 is open now: its button answers
    // Gun 2 needs level 2: owned, it can be played now.
    game.Do({"setpref Gun2 1"});
    Tap(game, "NextButton");
    Tap(game, "NextButton");
    game.Do({"frames 1"});
    EXPECT_EQ(game.Answer("active playButton"), "true");
    // Gun 4 needs level 3, one more win.
    game.Do({"setpref Gun4 1", "tap NextButton", "tap NextButton", "frames 1"});
    EXPECT_EQ(game.Do({"tap playButton"}), std::vector<std::string>{"! not interactable"});

    Tap(game, "Gun0Button");
    game.Do({"frames 1"});
    Tap(game, "playButton");
    Reach(game, "CutScenZombie");
    Tap(game, "SkipButton");
    Reach(game, "GamePlay", 5);
    EXPECT_EQ(game.State()["GameController"]["currentLevel"], 2);
    WinTheLevel(game, 4);

    PutAwayAds(game);
    Tap(game, "HomeButton");
    Reach(game, "MainMenu");
    FromTheMenuIntoTheShop(game, 3);
    game.Do({"tap NextButton", "tap NextButton", "tap NextButton", "tap NextButton", "frames 1"});
    EXPECT_EQ(game.State()["PlayerSelection"]["GunNumber"], 4);
    Tap(game, "playButton");
    Reach(game, "CutScenZombie");
    EXPECT_EQ(game.Answer("pref SelectedGun"), "4");
}

TEST_F(Road, TheBackButtonsLeadTheOtherWay) {
    testsupport::Transcript game(dir.Path().string(), "MainMenu");
    FromTheMenuIntoTheShop(game, 1);
    Tap(game, "BackButton");
    Reach(game, "LevelSelection");
    Tap(game, "BackButton");
    Reach(game, "MainMenu");
}

// Every button of every menu scene, shown and made pressable, reaches an operation that exists.
TEST_F(Road, EveryButtonOfEveryMenuSceneReachesAnOperation) {
    for (const std::string scene : {"MainMenu", "LevelSelection", "PlayerSelection", "CutScenZombie"}) {
        std::vector<std::string> buttons;
        {
            testsupport::Transcript game(dir.Path().string(), scene);
            game.Do({"frames 1"});
            for (engine::Button* b : engine::Engine::FindAll<engine::Button>(true))
                buttons.push_back(b->sceneObject()->name);
        }
        EXPECT_FALSE(buttons.empty()) << scene;
        for (const std::string& name : buttons) {
            SCOPED_TRACE(scene + " " + name);
            testsupport::Transcript game(dir.Path().string(), scene);
            game.Do({"frames 1"});
            engine::SceneObject* o = testsupport::Named(name);
            ASSERT_NE(o, nullptr);
            for (engine::SceneObject* up = o; up; up = up->parent()) up->SetActive(true);
            o->GetComponent<engine::Button>()->interactable = true;
            for (const std::string& line : game.Do({"tap " + name, "frames 2"}))
                EXPECT_EQ(line.rfind("! ", 0), std::string::npos) << line;
        }
    }
}

}  // namespace
