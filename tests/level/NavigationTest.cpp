// The level's way out and back in, in the real GamePlay scene: pause and
// resume, retry with the same variant, next level, home, the shop, the
// loading bar, the automatic-fire switch, and one switch however often a
// button is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/GamePlayManager.h"
#include "content/AdUnits.h"
#include "level/GameController.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/RecordingAdSdk.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "platform/storage/DataFolder.h"
#include "state/GameManager.h"
#include "state/Scenes.h"
#include "support/TempFolder.h"

using engine::Engine;
using engine::SceneObject;
using engine::LogLevel;

namespace {

// Reads the loading bar in every frame's routine phase, after the frame's updates.
class BarProbe : public engine::Component {
public:
    // Borrowed, and used without a check: set both before the first frame after the probe is
    // created, and keep the vector alive as long as the probe runs.
    std::vector<float>* seen = nullptr;
    const engine::Slider* bar = nullptr;
    void Start() override { StartRoutine(Watch()); }

private:
    engine::Routine Watch() {
        for (;;) {
            seen->push_back(bar->value());
            co_await engine::NextFrame();
        }
    }
};

// Drives the real scenes through their buttons. OpenLevel gives a test a fresh game; after that,
// Tap presses what is showing, and the effects are read from switches and from the calls the ad
// recorder kept.
class Navigation : public ::testing::Test {
protected:
    testsupport::TempFolder data;
    // Not owned: OpenLevel moves the recorder into AdSdk and keeps this pointer to read its calls;
    // the next OpenLevel replaces it.
    platform::RecordingAdSdk* sdk = nullptr;
    std::vector<std::string> switches;  // every scene switch, in order
    int sceneListener = -1;

    // The listener holds this fixture's address, so it has to go before the fixture does.
    void TearDown() override { Engine::RemoveSceneListener(sceneListener); }

    // A fresh run of the game opened in the GamePlay scene at `level`; its first frame has run.
    GameController& OpenLevel(int level) {
        // The order counts: reset first, then the folder, the ad recorder and the level number,
        // and the scene last. Opening the level already makes a banner call, which the recorder
        // must be in place to catch.
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        auto recording = std::make_unique<platform::RecordingAdSdk>();
        sdk = recording.get();
        platform::AdSdk::Use(std::move(recording));
        GameManager::Instance().CurrentLevel = level;
        Engine::LoadScene("GamePlay");
        Engine::Step();
        // Cleared after the opening load, which a listener left from an earlier OpenLevel in the
        // same test would have recorded.
        switches.clear();
        Engine::RemoveSceneListener(sceneListener);
        sceneListener = Engine::AddSceneListener([this](const std::string& s) { switches.push_back(s); });
        return Controller();
    }
    static GameController& Controller() { return *Engine::FindFirst<GameController>(); }

    // The active object named `name` under the active object named `under` (or anywhere).
    static SceneObject* Named(const std::string& name, const std::string& under = {}) {
        for (SceneObject* o : Engine::Objects()) {
            if (o->destroyed() || o->name != name || !o->activeInTree()) continue;
            // Compares the direct parent alone; this tells apart buttons of the same name in
            // different dialogs.
            if (under.empty() || (o->parent() && o->parent()->name == under)) return o;
        }
        return nullptr;
    }
    static bool Active(const std::string& name) { return Named(name) != nullptr; }
    static void Tap(const std::string& name, const std::string& under = {}) {
        // Hidden objects are not found, so tapping a button that is not showing fails the test.
        // The object must carry a Button. A failed ASSERT leaves Tap, not its caller.
        SceneObject* o = Named(name, under);
        ASSERT_NE(o, nullptr) << name << " is not showing";
        const engine::OpResult r = o->GetComponent<engine::Button>()->Press();
        ASSERT_TRUE(r.ok) << name << ": " << r.error;
    }
    int Calls(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : sdk->calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    // Empty when no active object has the prefix, so callers must rule that out before comparing
    // two results.
    static std::string Variant() {
        for (SceneObject* o : Engine::Objects())
            if (!o->destroyed() && o->activeInTree() && o->name.rfind("ZombieLevel", 0) == 0) return o->name;
        return "";
    }
    static SceneObject* HealthBar() {
        return Engine::FindFirst<kit::PlayerController>()->HealthBarObject();
    }
    static void RunSeconds(double s) { Engine::RunFrames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace

TEST_F(Navigation, PauseFreezesTheLevelAndAsksForAnInterstitialEveryTimeResumeGoesOnWhereItStopped) {
    GameController& gc = OpenLevel(3);  // a timed level
    EXPECT_EQ(Calls("ShowBanner"), 1) << "the menu's banner is hidden as the level opens";
    // The expected record for hiding the first banner unit is composed by the ad layer's own
    // helper, so its text format is not repeated here.
    const std::string hidden = platform::adcall::ShowBanner(content::GameAdUnits().banner.front(), false);
    EXPECT_NE(std::find(sdk->calls.begin(), sdk->calls.end(), hidden), sdk->calls.end());
    RunSeconds(3);
    const float before = gc.LevelTime;
    ASSERT_TRUE(gc.GetIsTimerEnabled());
    Tap("PauseButton");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioListener::Paused());
    EXPECT_FALSE(HealthBar()->ownActive());
    EXPECT_TRUE(Active("PauseMenu"));
    EXPECT_EQ(Calls("ShowInterstitial"), 1);
    RunSeconds(10);
    EXPECT_EQ(gc.LevelTime, before) << "the level timer stands still";

    Tap("ResumeButton");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::Paused());
    EXPECT_TRUE(HealthBar()->ownActive());
    EXPECT_FALSE(Active("PauseMenu"));
    RunSeconds(2);
    // Exact comparison works because the timer drops in whole seconds: 120 frames after resuming
    // it is lower by 2, and the ten paused seconds left no trace.
    EXPECT_EQ(gc.LevelTime, before - 2);

    Tap("PauseButton");
    EXPECT_EQ(Calls("ShowInterstitial"), 2) << "every pause";
    Tap("HelpButton", "PauseMenu");
    EXPECT_TRUE(Active("HelpScreen"));
    EXPECT_FALSE(Active("PauseMenu"));
    Tap("HelpCloseButton");
    EXPECT_TRUE(Active("PauseMenu"));
    EXPECT_TRUE(switches.empty());
}

TEST_F(Navigation, RetryAfterLosingLevelThreeReloadsItOnceWithTheSameVariantBehindTheLoadingBar) {
    GameController& gc = OpenLevel(3);
    // Noted before the loss, to compare with the reloaded level; an empty name would make that
    // comparison worthless.
    const std::string variant = Variant();
    ASSERT_FALSE(variant.empty());
    // One second left on the clock, so six seconds cover both running out and the delay before the
    // failure panel.
    gc.LevelTime = 1;
    RunSeconds(6);
    ASSERT_TRUE(GameManager::Instance().IsLost());
    ASSERT_TRUE(Active("LevelFailed"));

    engine::LogCapture log;
    Tap("RetryButton", "LevelFailed");
    Tap("RetryButton", "LevelFailed");  // twice in one frame
    EXPECT_TRUE(Active("LoadingScreen"));
    EXPECT_TRUE(GameManager::isretry);
    std::vector<float> shown;
    auto* probe = Engine::CreateObject("BarProbe")->AddComponent<BarProbe>();
    probe->seen = &shown;
    probe->bar = Controller().Game_Elements.FillBar.Get();
    // Steps until the scene switches, for at most 20 frames. Stopping there leaves shown.back() as
    // the last reading of the old scene's bar.
    for (int frame = 0; frame < 20 && switches.empty(); ++frame) Engine::Step();
    ASSERT_EQ(switches, std::vector<std::string>{"GamePlay"}) << "one switch for two presses";
    ASSERT_FALSE(shown.empty());
    for (float v : shown) EXPECT_LE(v, 1.0f);
    EXPECT_EQ(shown.back(), 1.0f) << "a load reported at 0.9 shows as full";
    EXPECT_EQ(log.Count(LogLevel::Info, "Scene 'GamePlay' load ignored: a load of 'GamePlay' is already pending."), 1);

    RunSeconds(2);
    EXPECT_EQ(switches.size(), 1u) << "the dropped request never switches later";
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
    // gc belonged to the scene that has been replaced, so the controller is looked up again.
    EXPECT_EQ(Controller().GetCurrentLevel(), 3);
    EXPECT_EQ(Variant(), variant);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the new level's opening step";
}

TEST_F(Navigation, NextLevelHomeAndShopGoWhereTheyShould) {
    // The last level has no next one: nothing changes.
    GameController& last = OpenLevel(20);
    last.NextLevel();
    RunSeconds(1);
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 20);
    EXPECT_FALSE(Active("LoadingScreen"));
    EXPECT_TRUE(switches.empty());

    // CurrentLevel moves to 6 at once, while the switch to PlayerSelection follows later behind
    // the loading screen.
    OpenLevel(5).NextLevel();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 6);
    EXPECT_TRUE(Active("LoadingScreen"));
    RunSeconds(1);
    EXPECT_EQ(switches, std::vector<std::string>{"PlayerSelection"});

    // A new run with a new recorder, so the two interstitials counted are this visit's alone.
    OpenLevel(5);
    Tap("PauseButton");
    Tap("HomeButton", "PauseMenu");
    EXPECT_EQ(Calls("ShowInterstitial"), 2) << "one for the pause, one for going home";
    RunSeconds(1);
    EXPECT_EQ(switches, std::vector<std::string>{"MainMenu"});

    OpenLevel(5).shopscene();
    EXPECT_FALSE(Active("LoadingScreen"));
    Engine::Step();
    EXPECT_EQ(switches, std::vector<std::string>{"PlayerSelection"}) << "at the end of the frame";
}

TEST_F(Navigation, AutoFireSwitchSwapsItsButtonsAndSurvivesARetryWithTheMatchingButton) {
    OpenLevel(1);
    auto* camera = Engine::FindFirst<kit::CameraRig>();
    ASSERT_NE(camera, nullptr);
    // Third person is turned on first, so that finding it off later proves the tap did it.
    camera->SetThirdPerson(true);
    EXPECT_TRUE(Active("autoshot"));
    Tap("autoshot");
    EXPECT_TRUE(kit::Weapon::autoFire);
    EXPECT_FALSE(camera->thirdPersonActive()) << "auto-fire needs the first-person view";
    EXPECT_TRUE(Active("notautoshot"));
    EXPECT_FALSE(Active("autoshot"));

    // The flag is static and outlives the reload; the new scene's buttons have to be set from it.
    Controller().RetryLevel();
    RunSeconds(1);
    EXPECT_TRUE(kit::Weapon::autoFire);
    EXPECT_TRUE(Active("notautoshot")) << "the button that switches it off, since it is on";
    EXPECT_FALSE(Active("autoshot"));

    Tap("notautoshot");
    EXPECT_FALSE(kit::Weapon::autoFire);
    EXPECT_TRUE(Active("autoshot"));
    EXPECT_FALSE(Active("notautoshot"));
    // camera pointed into the scene before the retry, so the rig is looked up afresh.
    EXPECT_FALSE(Engine::FindFirst<kit::CameraRig>()->thirdPersonActive());
}

TEST_F(Navigation, EveryButtonOfEveryRegisteredSceneReachesAnOperation) {
    for (Scenes each : kAllScenes) {
        const std::string scene(SceneName(each));
        SCOPED_TRACE(scene);
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        engine::LogCapture log;
        Engine::LoadScene(scene);
        Engine::Step();
        int buttons = 0;
        // Walks hidden objects too, unlike Named, so the buttons in closed dialogs are checked as
        // well. Buttons without an operation are passed over.
        for (SceneObject* o : Engine::Objects()) {
            const auto* button = o->GetComponent<engine::Button>();
            if (!button || button->operation.empty()) continue;
            ++buttons;
            EXPECT_TRUE(engine::Operations::Has(button->operation)) << o->name << " -> " << button->operation;
        }
        EXPECT_FALSE(log.ContainsText("is bound to the missing operation"));
        // A floor on the count, so that the check cannot pass here by finding hardly any buttons.
        if (scene == "GamePlay") {
            EXPECT_GT(buttons, 15);
        }
    }
}
