// The level controller's opening step: which level stays, the UI reset, the
// characters, the objectives and the checks of the level records.
#include <gtest/gtest.h>

#include "LevelSceneFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Time.h"

using namespace leveltest;
using engine::LogLevel;

namespace {

// Checks that the three canvas group settings agree: visible means alpha 1 with both flags set,
// hidden means alpha 0 with both cleared. The ASSERT on a missing group returns from this helper
// alone, so the calling test carries on; the text in who tells which character or row failed.
void ExpectControls(const Player_Attributes& player, bool visible, const std::string& who) {
    const engine::CanvasGroup* group = player.PlayerControls.Get();
    ASSERT_NE(group, nullptr) << who;
    EXPECT_EQ(group->alpha, visible ? 1.0f : 0.0f) << who;
    EXPECT_EQ(group->interactable, visible) << who;
    EXPECT_EQ(group->blocksRaycasts, visible) << who;
}

}  // namespace

TEST_F(LevelScene, OpeningStepKeepsTheChosenLevelAndResetsTheScene) {
    GameManager& gm = GameManager::Instance();
    gm.CurrentLevel = 2;
    gm.GameStatus = "Loose";  // left over from the level before
    // Time scale and audio pause live outside the scene, so a paused state can carry over into the
    // next level. The opening step has to undo both, or the new level would start frozen and
    // silent.
    engine::Time::SetTimeScale(0);
    engine::AudioListener::SetPaused(true);
    Open({}, [](GameController& gc) {
        // Switched on before the opening step runs, so the hidden checks below prove an actual
        // reset and not merely the state the scene was built in.
        gc.Game_Elements.LevelComplete->SetActive(true);
        gc.Game_Elements.notautoshot->SetActive(true);
    });

    EXPECT_FALSE(gm.GameStatus.has_value());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::Paused());
    EXPECT_TRUE(Active("Level2"));
    EXPECT_TRUE(Active("Spawn2"));
    // Named also finds inactive objects, as the secondary character test relies on, so a null here
    // means the object is gone and not just hidden.
    for (const char* gone : {"Level1", "Spawn1", "Level3", "Spawn3", "Finish1_1"})
        EXPECT_EQ(Named(gone), nullptr) << gone << " belongs to a level not played";
    for (const char* hidden : {"LevelComplete", "FinalComplete", "LevelFailed", "GameExit", "PauseMenu", "HelpScreen",
                               "LoadingScreen", "notautoshot", "Timer", "CountDown", "ReasonObject"})
        EXPECT_FALSE(Active(hidden)) << hidden;
    EXPECT_TRUE(Active("autoshot"));
    EXPECT_EQ(Controller().Game_Elements.FillBar->value(), 0.0f);

    // A process opened straight in the GamePlay scene initializes itself.
    EXPECT_TRUE(gm.Initialized);
    ASSERT_NE(SaveData::Instance, nullptr);
    EXPECT_FALSE(SaveFileText().empty());
    EXPECT_TRUE(Active("healthSlider"));

    SceneObject* fx = Controller().GetFXAudioSource();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name, "FX_AudioSource");
    EXPECT_EQ(fx->parent(), Named("SFXController"));
    EXPECT_EQ(fx->GetPosition(), (engine::Vec3{5, 6, 7}));
    ASSERT_NE(fx->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(fx->GetComponent<engine::AudioSource>()->priority, 128);
    EXPECT_EQ(Errors(), 0);
}

// The record holds five objectives but the task count is expected to be 4, so the count must not
// be taken for the length of the list. FinishCount is already 1 after the opening step because
// showing the first instruction advances it.
TEST_F(LevelScene, LevelWithFiveObjectivesShowsTheFirstAndCountsTasksByLevelNumber) {
    GameManager::Instance().CurrentLevel = 2;
    GameController& gc = Open({.objectives = 5});
    EXPECT_EQ(GameManager::Instance().Objectives, 4);
    EXPECT_EQ(gc.ObjectivesLeft, 4);
    EXPECT_EQ(gc.GetFinishCount(), 1);
    EXPECT_TRUE(Active("Finish2_1"));
    // Finish points are numbered from 1 within their level, and the one belonging to the objective
    // on show is the only one active.
    for (int k = 2; k <= 5; ++k) EXPECT_FALSE(Active("Finish2_" + std::to_string(k))) << k;
    EXPECT_EQ(TextOf("InstructionText")->text, "Level 2 objective 1");
    EXPECT_EQ(gc.StartLevel, 2);
    EXPECT_EQ(gc.GetCurrentLevel(), 2);
}

TEST_F(LevelScene, TheChosenOrTheConfiguredCharacterIsPlacedAndActivated) {
    // With sessionStatus 1 the character comes from currentPlayer, which counts from 1, while
    // spawned and primaryIndex count from 0: {1, 2, 0, 1} chooses number 2 and expects Player1.
    // With sessionStatus 0 the primary index decides, so {0, 2, 2, 2} expects Player2. A primary
    // index outside the list leaves nobody spawned, even when the chosen number is valid, as in
    // {1, 2, -1, -1}.
    struct Case {
        int sessionStatus, currentPlayer, primaryIndex;
        int spawned;  // -1: nobody
        std::string error;
    };
    const Case cases[] = {
        {1, 2, 0, 1, ""},
        {1, 3, 1, 2, ""},
        {0, 2, 2, 2, ""},
        {0, 1, 0, 0, ""},
        {0, 0, 1, 1, ""},
        // A character the level does not have: the primary one plays, so the level can still end.
        {1, 4, 0, 0, "Player->4 has not been assigned in the inspector !"},
        {1, 4, 2, 2, "Player->4 has not been assigned in the inspector !"},
        // Checked against the chosen number even when the menus chose nothing.
        {0, 4, 0, 0, "Player->4 has not been assigned in the inspector !"},
        {1, 0, 0, 0, "Player->0 has not been assigned in the inspector !"},
        {1, -5, 1, 1, "Player->-5 has not been assigned in the inspector !"},
        {0, 1, 3, -1, "Player at Index->3 has not been assigned in the inspector !"},
        {1, 2, -1, -1, "Player at Index->-1 has not been assigned in the inspector !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("SessionStatus " + std::to_string(c.sessionStatus) + ", CurrentPlayer " +
                     std::to_string(c.currentPlayer) + ", PlayerIndex " + std::to_string(c.primaryIndex));
        // Each row starts from fresh shared state, and the GameManager reference is fetched after
        // this call. The log capture is also per row, so a message from an earlier row cannot
        // satisfy a later one.
        FreshProcess();
        engine::LogCapture lines;
        GameManager& gm = GameManager::Instance();
        gm.SessionStatus = c.sessionStatus;
        gm.CurrentPlayer = c.currentPlayer;
        // The primary index is set in the callback because it has to be in the record before the
        // opening step reads it.
        GameController& gc = Open({}, [&](GameController& g) { g.Levels[0].PrimaryPlayer.PlayerIndex = c.primaryIndex; });

        for (int p = 0; p < 3; ++p) {
            // For rows with spawned -1 no index matches, so all three characters are expected
            // inactive with their controls hidden.
            const bool chosen = p == c.spawned;
            EXPECT_EQ(Active("Player" + std::to_string(p)), chosen) << "Player" << p;
            ExpectControls(gc.Players[static_cast<size_t>(p)], chosen, "Player" + std::to_string(p));
        }
        if (c.spawned >= 0) {
            EXPECT_EQ(gc.GetCurrentPlayer(), c.spawned);
            EXPECT_EQ(gc.GetPlayerMain(), Named("Player" + std::to_string(c.spawned)));
            EXPECT_EQ(Named("Player" + std::to_string(c.spawned))->GetPosition(), Named("Spawn1")->GetPosition());
            EXPECT_EQ(Named("Player" + std::to_string(c.spawned))->GetRotation(), Named("Spawn1")->GetRotation());
        } else {
            EXPECT_EQ(gc.GetPlayerMain(), nullptr);
        }
        // Rows without an expected message must log no faults at all; the others only need their
        // message to be present.
        if (c.error.empty()) EXPECT_EQ(Faults(lines), 0);
        else EXPECT_TRUE(lines.Contains(LogLevel::Error, c.error));
    }
}

// Uses Build and an explicit Step instead of Open, so that the extra spawn object can be created
// and entered in the record before the opening step runs.
TEST_F(LevelScene, SecondaryCharactersArePlacedButStayInactive) {
    GameController& gc = Build();
    SceneObject* spot = Engine::CreateObject("SecondSpot");
    spot->position = {-4, 0, 2};
    gc.Levels[0].EnableSecondarySpawns = true;
    // Mixes one usable entry with three bad ones: 0 is already the primary, 7 and -1 are outside
    // the list. Entry 2 follows a rejected one and must still be placed, so a bad entry is skipped
    // without ending the loop.
    gc.Levels[0].SecondaryPlayers = {{0, spot}, {2, spot}, {7, spot}, {-1, spot}};
    Engine::Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Secondary player at Index->0 already specified as primary !"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Player at Index->7 has not been assigned in the inspector !"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Player at Index->-1 has not been assigned in the inspector !"));
    EXPECT_EQ(Named("Player2")->GetPosition(), (engine::Vec3{-4, 0, 2}));
    EXPECT_FALSE(Active("Player2"));
    ExpectControls(gc.Players[2], false, "secondary");
    EXPECT_TRUE(Active("Player0"));
    EXPECT_EQ(Named("Player0")->GetPosition(), Named("Spawn1")->GetPosition()) << "the primary is not moved again";
}

TEST_F(LevelScene, SecondarySpawnsWithoutEntriesAreReported) {
    GameManager::Instance().CurrentLevel = 3;
    Open({}, [](GameController& gc) { gc.Levels[2].EnableSecondarySpawns = true; });
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "You have not specified any secondary players for Level->3"));
}

TEST_F(LevelScene, FaultsInTheRecordsAreReportedAtStartAndTheSetUpGoesOn) {
    GameManager::Instance().CurrentLevel = 2;
    Open({.levels = 4}, [](GameController& gc) {
        gc.Levels[1].Objectives[0].Instruction = std::nullopt;  // missing: not reported
        // An empty string is reported while a missing value is not. Messages count from 1, so
        // Levels[1].Objectives[2] appears as Level->2 Objective->3.
        gc.Levels[1].Objectives[2].Instruction = "";
        gc.Levels[1].GiveReward = true;
        gc.Levels[0].Objectives[1].Instruction = "";  // not the level played
    });
    EXPECT_EQ(log.Count(LogLevel::Warning, "Please write insctruction for Level->2 Objective->3 in the inspector !"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Rewards have been defined in the inspector !"));
    EXPECT_EQ(Errors(), 2);
    EXPECT_EQ(TextOf("InstructionText")->text, "") << "a missing instruction shows as empty";
    EXPECT_TRUE(Active("Player0"));
}

TEST_F(LevelScene, EmptyListsAreReportedNotIndexed) {
    Open({.players = 0, .objectives = 0});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Players have been assigned in the inspector !"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No Objectives have been defined in the inspector !"));
    EXPECT_EQ(Controller().GetFinishCount(), 0);
    EXPECT_EQ(TextOf("InstructionText")->text, "");

    // The same text was logged as an error by the opening step; completing a task logs it as a
    // warning, so the level passed to Contains is what tells the two apart.
    GameManager::Instance().TaskComplete();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No Objectives have been defined in the inspector !"));
    // Index 0 is out of range when the list is empty, so even the lowest index has to go through
    // the bounds check.
    Controller().SwitchPlayer(0, true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Player at index-> 0 does not exist !"));
}

TEST_F(LevelScene, ItemsTakeTheirSpawnPointsPositionAndRotation) {
    GameController& gc = Build();
    SceneObject* crate = Engine::CreateObject("Crate", gc.Levels[0].LevelObject.Get());
    SceneObject* spot = Engine::CreateObject("CrateSpot");
    spot->position = {3, 1, -2};
    spot->rotation = engine::Quat::Euler(0, 90, 0);
    // The second entry has a spawn point but no object. It is reported under the spawn point's
    // name, since there is no object to name, and the valid entry is still placed.
    gc.Levels[0].Items = {{crate, spot}, {nullptr, spot}};
    Engine::Step();
    EXPECT_EQ(crate->GetPosition(), spot->GetPosition());
    EXPECT_EQ(crate->GetRotation(), spot->GetRotation());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Object for spawn point CrateSpot has not been assigned in the inspector !"));
}

TEST_F(LevelScene, SwitchingCharactersMovesTheControlsAndOnlyAnActiveSwitchHidesThePrevious) {
    GameController& gc = Open();
    gc.SwitchPlayer(1, false);
    EXPECT_TRUE(Active("Player0")) << "a switch without activation leaves the previous character standing";
    EXPECT_TRUE(Active("Player1"));
    ExpectControls(gc.Players[0], false, "Player0");
    ExpectControls(gc.Players[1], true, "Player1");
    EXPECT_EQ(gc.GetCurrentPlayer(), 1);

    GameManager::Instance().SwitchPlayer(2, true);  // the shared state forwards to the tagged controller
    // Only the character in control just before the switch is hidden. Player0 was left standing by
    // the earlier switch and stays active, so two characters are active here.
    EXPECT_FALSE(Active("Player1"));
    EXPECT_TRUE(Active("Player0"));
    EXPECT_TRUE(Active("Player2"));
    ExpectControls(gc.Players[2], true, "Player2");
    EXPECT_EQ(gc.GetPlayerMain(), Named("Player2"));

    // 3 is the first index past the three characters. A rejected switch must leave the current
    // index and the active character as they were.
    for (int bad : {3, 99, -1}) {
        engine::LogCapture lines;
        gc.SwitchPlayer(bad, true);
        EXPECT_TRUE(lines.Contains(LogLevel::Error, "Player at index-> " + std::to_string(bad) + " does not exist !"));
        EXPECT_EQ(gc.GetCurrentPlayer(), 2);
        EXPECT_TRUE(Active("Player2"));
    }
}

TEST_F(LevelScene, ALevelNumberWithoutARecordIsReportedAndNothingIsSetUp) {
    // Level numbers count from 1, so with three records 0 lies just below the range and 4 just
    // above it.
    for (int level : {0, 4, -3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        FreshProcess();
        engine::LogCapture lines;
        GameManager& gm = GameManager::Instance();
        gm.CurrentLevel = level;
        GameController& gc = Open();
        const std::string missing = "Level->" + std::to_string(level) + " has not been assigned in the inspector !";
        EXPECT_TRUE(lines.Contains(LogLevel::Error, missing));
        // The other levels are normally removed to leave the chosen one; with no valid choice the
        // removal must not happen either.
        for (const char* kept : {"Level1", "Level2", "Level3", "Spawn1"}) EXPECT_NE(Named(kept), nullptr) << kept;
        EXPECT_FALSE(Active("Player0"));
        EXPECT_FALSE(Active("Timer"));
        EXPECT_FALSE(gc.GetIsTimerEnabled());

        // Nothing to win or lose: no outcome, no save written, no crash.
        const std::string before = SaveFileText();
        gm.TaskComplete();
        gm.TaskComplete();
        gm.GameLoose(0);
        gc.ShowInstruction();
        // Gives any delayed outcome time to appear before the checks that nothing was won, lost or
        // saved.
        RunSeconds(5);
        // Five reports match the opening step plus the four calls above, one each; the seconds run
        // in between must add none.
        EXPECT_EQ(lines.Count(LogLevel::Error, missing), 5);
        EXPECT_FALSE(Active("LevelComplete"));
        EXPECT_FALSE(Active("LevelFailed"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(SaveFileText(), before);
    }
}

TEST_F(LevelScene, TheLimitSetsLevelTimeAndAnUntimedLevelRunsNoTimer) {
    GameController& untimed = Open({}, [](GameController& gc) {
        gc.Levels[0].Minutes = 1;
        gc.Levels[0].Seconds = 30;
    });
    // 1 minute and 30 seconds give 1 * 60 + 30 = 90. The limit is stored even for an untimed
    // level, but nothing counts it down.
    EXPECT_EQ(untimed.LevelTime, 90.0f);
    EXPECT_FALSE(Active("Timer"));
    RunSeconds(5);
    EXPECT_EQ(untimed.LevelTime, 90.0f);
    EXPECT_EQ(TextOf("Timer_txt")->text, "");

    FreshProcess();
    GameController& timed = Open({}, [](GameController& gc) {
        gc.Levels[0].isTimeBased = true;
        gc.Levels[0].Minutes = 1;
        gc.Levels[0].Seconds = 30;
    });
    EXPECT_TRUE(Active("Timer"));
    EXPECT_TRUE(timed.GetIsTimerEnabled());
    EXPECT_EQ(timed.LevelTime, 89.0f) << "the first tick runs in the first frame and counts a second off";
}

TEST_F(LevelScene, ATimedLevelWithoutALimitIsReportedAndPlaysUntimed) {
    // Minutes and Seconds are left unset, so the limit is 0. The timer must stay off, as a limit
    // of zero must not count as time run out and lose the level.
    GameController& gc = Open({}, [](GameController& g) { g.Levels[0].isTimeBased = true; });
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Time limit of Level->1 has not been set in the inspector !"));
    EXPECT_FALSE(gc.GetIsTimerEnabled());
    EXPECT_FALSE(Active("Timer"));
    RunSeconds(3);
    EXPECT_EQ(gc.LevelTime, 0.0f);
    EXPECT_FALSE(GameManager::Instance().IsLost());
}

TEST_F(LevelScene, ShowInstructionPastTheLastObjectiveIsReported) {
    GameController& gc = Open({.objectives = 2});
    gc.ShowInstruction();
    EXPECT_EQ(TextOf("InstructionText")->text, "Level 1 objective 2");
    EXPECT_EQ(gc.GetFinishCount(), 2);
    // The operation returns ok although the controller rejects the request: ok covers the call
    // itself, and the error shows up only in the log. FinishCount stays at 2, so the objective
    // asked for is number 3.
    ASSERT_TRUE(engine::Operations::Call("GameController.ShowInstruction", {}).ok);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Objective->3 has not been defined for Level->1 in the inspector !"));
    EXPECT_EQ(gc.GetFinishCount(), 2);
    EXPECT_EQ(TextOf("InstructionText")->text, "Level 1 objective 2");
}

TEST_F(LevelScene, ConsoleSeesTheControllerOnlyWhileOneExists) {
    // The section can be found before any controller exists, and the same pointer is used
    // throughout the test; present() is what follows the controller's lifetime.
    const engine::LiveSection* section = engine::LiveState::Find("GameController");
    ASSERT_NE(section, nullptr);
    EXPECT_FALSE(section->present());
    GameManager::Instance().CurrentLevel = 2;
    Open({}, [](GameController& gc) {
        gc.Levels[1].isTimeBased = true;
        gc.Levels[1].Seconds = 40;
    });
    ASSERT_TRUE(section->present());
    std::vector<std::string> names;
    for (const auto& field : section->fields) names.push_back(field.name);
    // The vectors are compared in order, so adding, renaming or moving a field in the section
    // means updating this list.
    EXPECT_EQ(names, (std::vector<std::string>{"currentLevel", "currentPlayer", "FinishCount", "LevelTime",
                                               "isTimerEnabled", "TimerPaused", "ObjectivesLeft", "Rewardamount",
                                               "TimePerct", "rewardCoins"}));
    // Reads the field anew on each call, so a value asked for after an operation shows its effect.
    // An unknown name gives a default FieldValue.
    auto value = [&](const std::string& name) {
        for (const auto& field : section->fields)
            if (field.name == name) return field.get();
        return engine::FieldValue{};
    };
    EXPECT_EQ(value("currentLevel"), engine::FieldValue(2LL));
    EXPECT_EQ(value("FinishCount"), engine::FieldValue(1LL));
    // The 40 second limit less the second taken off in the first frame. Whole numbers are compared
    // as long long and the time as a double.
    EXPECT_EQ(value("LevelTime"), engine::FieldValue(39.0));
    EXPECT_EQ(value("isTimerEnabled"), engine::FieldValue(true));
    EXPECT_EQ(value("ObjectivesLeft"), engine::FieldValue(4LL));

    ASSERT_TRUE(engine::Operations::Call("GameController.SwitchPlayer", {2LL, true}).ok);
    EXPECT_EQ(value("currentPlayer"), engine::FieldValue(2LL));
    EXPECT_FALSE(engine::Operations::Call("GameController.SwitchPlayer", {2LL}).ok) << "wrong argument count";

    Engine::RegisterScene("Empty", [] { Engine::CreateObject("Nothing"); });
    // Loading a scene without a controller ends the old one, after which the section reports
    // itself absent and operations on the controller fail through ok.
    Engine::LoadScene("Empty");
    EXPECT_FALSE(section->present());
    EXPECT_FALSE(engine::Operations::Call("GameController.OnLevelCheck", {0LL}).ok);
}
