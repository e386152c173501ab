// The level map: the lock rule, the first entry, the chosen level and its
// ring, the level buttons, the pages, the loading bar and the back key.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "menus/LevelSelection.h"
#include "menus/ListButton.h"
#include "menus/RegisterMenus.h"
#include "platform/device/Device.h"
#include "platform/engine/ProcessState.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"

using namespace menutest;
using engine::LogLevel;
using platform::Preferences;

namespace {

// How the test map is built. The defaults give ten buttons with ten locks and six playable levels;
// a test names just the fields it changes. Designated initializers have to follow the order of
// declaration.
struct MapShape {
    int buttons = 10;
    int locks = 10;
    bool Locked = true;
    int PlayableLevels = 6;
};

class LevelMap : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        RegisterMenus();
        // The two scenes the map can lead to hold one marker object each, which tells a test that
        // the scene was really built.
        Engine::RegisterScene("MainMenu", [] { Engine::CreateObject("MenuMarker"); });
        Engine::RegisterScene("PlayerSelection", [] { Engine::CreateObject("ShopMarker"); });
    }

    // The result is dereferenced unchecked, so a LevelSelection has to exist: call it after Open
    // and before the scene has changed.
    static LevelSelection& Map() { return *Engine::FindFirst<LevelSelection>(true); }

    // Hides the base class's Open, hence the qualified call inside. The shape is captured by
    // value, so the builder has its own copy of it.
    static void Open(MapShape shape = {}) {
        MenuTest::Open([shape] {
            auto* map = Engine::CreateObject("LevelSelection")->AddComponent<LevelSelection>();
            map->PreviousScene = Scenes::MainMenu;
            map->NextScene = Scenes::PlayerSelection;
            map->Locked = shape.Locked;
            map->PlayableLevels = shape.PlayableLevels;
            SceneObject* first = Engine::CreateObject("PreviousPenel");
            SceneObject* second = Engine::CreateObject("NextPanel");
            map->PreviousPenel = first;
            map->NextPanel = second;
            map->leftbtn = Engine::CreateObject("leftbtn");
            map->Rightbtn = Engine::CreateObject("Rightbtn");
            for (int k = 1; k <= shape.buttons; ++k) {
                // Levels 1 to 5 hang under the first page and the rest under the second, as
                // children of the panels that the page arrows switch.
                SceneObject* b = Engine::CreateObject("Level" + std::to_string(k), k <= 5 ? first : second);
                auto* button = b->AddComponent<engine::Button>();
                button->operation = "ListButton.OnClick";
                button->arguments = {0LL};
                b->AddComponent<ListButton>()->Number = k;
                map->LevelButtons.push_back(button);
                // The lock list can be shorter than the button list when shape.locks is smaller.
                // Entry k - 1 still belongs to level k, because the missing marks are the last
                // ones.
                if (k <= shape.locks) map->locks.push_back(Engine::CreateObject("Lock" + std::to_string(k), b));
                map->Ring.push_back(Engine::CreateObject("Ring" + std::to_string(k), b));
            }
            SceneObject* loading = Engine::CreateObject("LoadingScreen");
            map->LoadingScreen = loading;
            map->FillBar = Engine::CreateObject("FillBar", loading)->AddComponent<engine::Slider>();
            // Starts half full, so that a value of 0 after opening shows that the map itself
            // empties the bar.
            map->FillBar->SetValue(0.5f);
        });
    }

    // Levels count from 1 and the vector from 0. The index is not checked, so the level must lie
    // between 1 and the number of buttons.
    static bool IsOpen(int level) {
        return Map().LevelButtons[static_cast<size_t>(level - 1)]->interactable;
    }
};

}  // namespace

TEST_F(LevelMap, LockRuleOpensLevelsByProgressAndByThePlayableCount) {
    struct Case {
        bool Locked;
        int unlocked;  // stored "Currentlevel"
        int playable;
        int buttons;
        int open;  // levels 1 to open are open, the rest locked
    };
    // With Locked set, the open levels run up to the smaller of progress and PlayableLevels:
    // progress 9 with 6 playable opens 6, progress 2 with 20 playable opens 2, and 0 or -4 opens
    // none. Without it, progress is ignored: 6 playable opens 6 even at progress 3. The button
    // count caps both, so 12 playable with 10 buttons opens 10.
    const Case cases[] = {
        {true, 3, 6, 10, 3}, {true, 9, 6, 10, 6}, {false, 3, 6, 10, 6}, {false, 0, 12, 10, 10},
        {true, 0, 6, 10, 0}, {true, 20, 20, 20, 20}, {true, 2, 20, 20, 2}, {true, -4, 6, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Locked " + std::to_string(c.Locked) + ", Currentlevel " + std::to_string(c.unlocked) +
                     ", PlayableLevels " + std::to_string(c.playable) + ", buttons " + std::to_string(c.buttons));
        engine::ProcessState::ResetAll();
        // The folder is set again after every reset and before the preferences are written, so the
        // values below go to the test's own data folder.
        platform::DataFolder::SetOverride(data.Path());
        // Without this mark the map would take the run for a first entry and set Currentlevel to
        // 1, overwriting the progress under test.
        Preferences::SetInt(PrefKeys::Vlis, 1);  // not the first entry
        Preferences::SetInt(PrefKeys::Currentlevel, c.unlocked);
        Open({.buttons = c.buttons, .locks = c.buttons, .Locked = c.Locked, .PlayableLevels = c.playable});
        for (int k = 1; k <= c.buttons; ++k) {
            EXPECT_EQ(IsOpen(k), k <= c.open) << "level " << k;
            // A lock mark is the exact opposite of its button: shown when the level cannot be
            // chosen, hidden when it can.
            EXPECT_EQ(Active("Lock" + std::to_string(k)), k > c.open) << "lock of level " << k;
        }
    }
}

TEST_F(LevelMap, FirstEntryUnlocksLevelOneOnceAndALaterEntryKeepsTheProgress) {
    Open();
    EXPECT_EQ(Preferences::GetInt(PrefKeys::Vlis), 1);
    EXPECT_EQ(Preferences::GetInt(PrefKeys::Currentlevel), 1);
    const std::vector<engine::LogLine> first = {{LogLevel::Info, "0"}, {LogLevel::Info, "1"}};
    // Guards the iterator arithmetic on the next line, which reads the first two entries; the
    // third is the "valu is" line.
    ASSERT_GE(log.Lines().size(), 3u);
    EXPECT_EQ(std::vector<engine::LogLine>(log.Lines().begin(), log.Lines().begin() + 2), first);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "valu is 1"));
    EXPECT_TRUE(IsOpen(1));
    EXPECT_FALSE(IsOpen(2));
    EXPECT_TRUE(GameManager::Instance().Initialized) << "a run opened on the map initializes itself";

    // Level 1 won since: the second entry changes neither key.
    Preferences::SetInt(PrefKeys::Currentlevel, 2);
    // Cleared so that the missing "0" below speaks of the second entry and not of the first.
    log.Clear();
    Open();
    EXPECT_EQ(Preferences::GetInt(PrefKeys::Currentlevel), 2);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "0"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "valu is 2"));
    EXPECT_TRUE(IsOpen(1));
    EXPECT_TRUE(IsOpen(2));
    EXPECT_FALSE(IsOpen(3));
    EXPECT_FALSE(Active("LoadingScreen"));
    EXPECT_EQ(Map().FillBar->value(), 0.0f);
}

TEST_F(LevelMap, ChosenLevelShowsOnlyItsRingAndALevelButtonUsesItsOwnNumber) {
    Preferences::SetInt(PrefKeys::Vlis, 1);
    Preferences::SetInt(PrefKeys::Currentlevel, 10);
    Open({.PlayableLevels = 10});
    struct Case {
        int level;
        int ring;  // 0: none
    };
    // The rows share one map, so 0 and 11 come right after a lit ring and prove that an unknown
    // level puts the old one out. 10 and 11 are the two sides of the upper edge. The smallest int
    // is written as a subtraction because its positive form does not fit an int; it must not index
    // a ring either.
    for (const Case c : {Case{3, 3}, Case{0, 0}, Case{10, 10}, Case{11, 0}, Case{-2147483647 - 1, 0}}) {
        Map().PlayLevel(c.level);
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(Active("Ring" + std::to_string(k)), k == c.ring) << c.level << " " << k;
        // CurrentLevel takes the number even when no ring belongs to it: the range decides the
        // ring, not what is stored.
        EXPECT_EQ(GameManager::Instance().CurrentLevel, c.level);
    }
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);

    // Every button is bound with the argument 0; each marks its own level.
    for (int k : {4, 7, 2}) {
        // Goes through the bound operation and not PlayLevel directly. Had the bound argument 0
        // been used, CurrentLevel would be 0 and no ring lit.
        ASSERT_TRUE(Tap("Level" + std::to_string(k)));
        EXPECT_EQ(GameManager::Instance().CurrentLevel, k);
        EXPECT_TRUE(Active("Ring" + std::to_string(k)));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "levelno" + std::to_string(k)));
    }
    EXPECT_EQ(Faults(), 0);
}

TEST_F(LevelMap, PagesSwapTheirArrows) {
    Open();
    // On the second page the left arrow alone is offered, and on the first page the right one.
    // Panels and arrows are checked in both states, since a forgotten hide would leave two pages
    // on top of each other.
    Map().showNextpanel();
    EXPECT_TRUE(Active("NextPanel"));
    EXPECT_TRUE(Active("leftbtn"));
    EXPECT_FALSE(Active("Rightbtn"));
    EXPECT_FALSE(Active("PreviousPenel"));
    Map().showPreviousPanel();
    EXPECT_TRUE(Active("PreviousPenel"));
    EXPECT_TRUE(Active("Rightbtn"));
    EXPECT_FALSE(Active("leftbtn"));
    EXPECT_FALSE(Active("NextPanel"));
}

TEST_F(LevelMap, PlayLoadsTheNextSceneBehindTheLoadingBar) {
    Open();
    Map().PlayLevel(1);
    Map().Start_fun();
    // Both presses come before any frame has run, so the second finds the load already under way
    // and the log line must still be there once.
    Map().Start_fun();  // pressed twice: still one load
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Current Level is:1"));
    EXPECT_EQ(log.Count(LogLevel::Info, "Current Level is:1"), 1);
    EXPECT_TRUE(Active("LoadingScreen"));
    // Below any value of the bar, so the first reading passes the check that the bar never goes
    // back, even at 0.
    float last = -1;
    bool sawFull = false;
    // Twenty frames bound the loop, so a load that never ends fails the checks below instead of
    // hanging the test.
    for (int frame = 0; frame < 20 && !Named("ShopMarker"); ++frame) {
        Engine::Step();
        // Once the scene has switched there is no map left, and Map() would dereference null.
        if (!Named("LevelSelection")) break;
        // The frame that would show the bar full also switches the scene at its end: poll as that frame would.
        Map().Update();
        const float value = Map().FillBar->value();
        EXPECT_GE(value, last);
        // A reading such as 0.95 would fail: the bar shows either less than 0.9 or exactly 1.
        EXPECT_TRUE(value < 0.9f || value == 1.0f) << "at 0.9 the bar jumps to full, got " << value;
        sawFull = sawFull || value == 1.0f;
        last = value;
    }
    EXPECT_TRUE(sawFull);
    EXPECT_NE(Named("ShopMarker"), nullptr);
    EXPECT_EQ(Engine::ActiveScene(), "PlayerSelection");
}

TEST_F(LevelMap, BackKeyLeavesOnlyOnAndroidAndTheBackButtonAlways) {
    for (auto kind : {platform::PlatformKind::Desktop, platform::PlatformKind::Android}) {
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        // The platform is chosen after the reset and before the map opens, so both the opening and
        // the key press see the same platform.
        platform::Device::SetPlatform(kind);
        Open();
        // The key is down for one frame and up for the next, like a short press. The scene is read
        // after both frames, which leaves the load time to finish.
        platform::Input::Edit().backKey = true;
        Engine::Step();
        platform::Input::Edit().backKey = false;
        Engine::Step();
        EXPECT_EQ(Engine::ActiveScene(), kind == platform::PlatformKind::Android ? "MainMenu" : "MenuTestScene");
    }
    Open();
    ASSERT_TRUE(Engine::FindFirst<LevelSelection>());
    // backKey is false by now, so the change of scene can come only from this call.
    Map().BackBtn();
    Engine::Step();
    EXPECT_EQ(Engine::ActiveScene(), "MainMenu");
}

TEST_F(LevelMap, TooFewLockMarksAreReportedAndTheButtonsStillFollowTheRule) {
    Preferences::SetInt(PrefKeys::Vlis, 1);
    Preferences::SetInt(PrefKeys::Currentlevel, 2);
    // Six buttons but four locks leaves levels 5 and 6 without a mark. Each is reported by its own
    // number, and the loop must carry on past them: button 6 is still closed and button 2 still
    // open.
    Open({.buttons = 6, .locks = 4});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lock of Level->5 has not been assigned in the inspector !"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Lock of Level->6 has not been assigned in the inspector !"));
    EXPECT_TRUE(IsOpen(2));
    EXPECT_FALSE(IsOpen(6));
}
