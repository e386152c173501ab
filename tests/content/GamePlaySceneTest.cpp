// The real GamePlay scene: every level opens cleanly and can be won, every
// character the menus offer spawns, and the content keeps the rules the level
// controller relies on.
#include <gtest/gtest.h>

#include <set>

#include "content/GamePlayLevels.h"
#include "content/GamePlayScene.h"
#include "effects/curveMove.h"
#include "level/GameController.h"
#include "level/GameTutorial.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/kit/PlayerController.h"
#include "platform/prefs/Preferences.h"
#include "platform/storage/DataFolder.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "support/SceneQueries.h"
#include "support/TempFolder.h"

using engine::Engine;
using engine::SceneObject;
using engine::LogLevel;
using testsupport::Active;
using testsupport::Named;

namespace {

// Gives each test its own data folder and a way to start the game afresh at a chosen level, even
// several times within one test.
class GamePlayScene : public ::testing::Test {
protected:
    testsupport::TempFolder data;

    // A fresh run of the game opened in the GamePlay scene at `level`; its first frame has run.
    GameController& OpenLevel(int level, int sessionStatus = 0, int player = 1) {
        // The order counts: the reset comes first so that it cannot wipe what is set after it, and
        // level, session status and player are set before LoadScene because the scene is opened
        // according to them. The returned controller belongs to this run, so callers must take a
        // new reference after each call.
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        content::RegisterGamePlayScene();
        GameManager& gm = GameManager::Instance();
        gm.CurrentLevel = level;
        gm.SessionStatus = sessionStatus;
        gm.CurrentPlayer = player;
        Engine::LoadScene("GamePlay");
        Engine::Step();
        return *Engine::FindFirst<GameController>();
    }

    // Counts the captured lines of a level other than Info; each comparison adds 0 or 1. The
    // capture has to be created before OpenLevel, or faults logged while the scene opens would go
    // unseen.
    static int Faults(const engine::LogCapture& capture) {
        int n = 0;
        for (const auto& line : capture.Lines()) n += line.level != LogLevel::Info;
        return n;
    }
};

}  // namespace

// Plays all twenty levels through: checks the opened scene, reports every task as done, waits for
// the result dialog, then compares the unlocked level and the coins with the level's row.
TEST_F(GamePlayScene, EveryLevelOpensCleanlyAndIsWonByItsTasks) {
    const auto& rows = content::GamePlayLevelRows();
    ASSERT_EQ(rows.size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        engine::LogCapture lines;
        GameController& gc = OpenLevel(n);
        const content::LevelRow& row = rows[static_cast<size_t>(n - 1)];
        GameManager& gm = GameManager::Instance();

        // Just the played level may be found under these names: with n = 7, Level7 and
        // PlayerSpawn7 exist and the other nineteen numbers give null.
        for (int k = 1; k <= 20; ++k) {
            EXPECT_EQ(Named("Level" + std::to_string(k)) != nullptr, k == n) << "Level" << k;
            EXPECT_EQ(Named("PlayerSpawn" + std::to_string(k)) != nullptr, k == n) << "PlayerSpawn" << k;
        }
        EXPECT_TRUE(Active("Level" + std::to_string(n)));
        // The number of tasks grows with the level: 3 in level 1, 22 in level 20. The loop further
        // down completes exactly as many.
        EXPECT_EQ(gm.Objectives, n + 2);
        EXPECT_EQ(gc.GetFinishCount(), 1);
        EXPECT_TRUE(Active("FinishPoint1"));
        EXPECT_EQ(Named("InstructionText")->GetComponent<engine::Text>()->text, std::string(row.instructions[0]));
        // A limit of 0 minutes and 0 seconds means an untimed level, which must not show the
        // timer.
        EXPECT_EQ(Active("Timer"), row.minutes * 60 + row.seconds > 0);
        EXPECT_TRUE(Active("Player1"));
        EXPECT_EQ(Named("Player1")->GetPosition(), Named("PlayerSpawn" + std::to_string(n))->GetPosition());
        EXPECT_TRUE(Active("BGMusicLoop1"));
        EXPECT_EQ(Faults(lines), 0);

        // Winning must then raise this to n + 1, which is 21 after the last level.
        SaveData::Instance->Level2 = n;  // the last unlocked level of mode 2
        // Rewards are measured as the difference to this balance, so the check does not depend on
        // what the player starts with.
        const int coinsBefore = platform::Preferences::GetInt("coins");
        for (int task = 0; task < n + 2; ++task) gm.TaskComplete();
        // 240 frames are about four seconds, well beyond the win delay, which another test here
        // holds between 1 and 2 seconds.
        Engine::RunFrames(60 * 4);
        EXPECT_TRUE(Active(n == 20 ? "FinalComplete" : "LevelComplete"));
        EXPECT_FALSE(Active(n == 20 ? "LevelComplete" : "FinalComplete"));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(SaveData::Instance->Level2, n + 1);
        int rewardLines = 0;
        // rfind with position 0 matches only at the start of the line, so this counts lines that
        // begin with the prefix. A level with rewards logs two of them.
        for (const auto& line : lines.Lines()) rewardLines += line.text.rfind("Reward # ", 0) == 0;
        EXPECT_EQ(rewardLines, row.rewards.empty() ? 0 : 2);
        // The last level ends in a different dialog with its own label, so the text is read from
        // the one that is shown. It must equal the coins really added.
        const std::string shown = Named(n == 20 ? "RewardCoinsTextFinal" : "RewardCoinsText")->GetComponent<engine::Text>()->text;
        EXPECT_EQ(std::to_string(platform::Preferences::GetInt("coins") - coinsBefore), shown);
        EXPECT_EQ(shown != "0", !row.rewards.empty());
        EXPECT_EQ(Faults(lines), 0);
    }
}

TEST_F(GamePlayScene, EveryCharacterTheWeaponSelectionOffersSpawns) {
    for (int player = 1; player <= 8; ++player) {
        SCOPED_TRACE("CurrentPlayer " + std::to_string(player));
        engine::LogCapture lines;
        GameController& gc = OpenLevel(4, 1, player);
        // Exactly one character is active and has visible controls; the controls of the other
        // seven are hidden through an alpha of 0.
        for (int k = 1; k <= 8; ++k) {
            const Player_Attributes& attributes = gc.Players[static_cast<size_t>(k - 1)];
            EXPECT_EQ(attributes.PlayerObject->activeInTree(), k == player) << "Player" << k;
            EXPECT_EQ(attributes.PlayerControls->alpha, k == player ? 1.0f : 0.0f) << "Player" << k;
        }
        // The controller counts characters from 0 and GameManager from 1: CurrentPlayer 3 is index
        // 2.
        EXPECT_EQ(gc.GetCurrentPlayer(), player - 1);
        EXPECT_EQ(Named("Player" + std::to_string(player))->GetPosition(), Named("PlayerSpawn4")->GetPosition());
        EXPECT_EQ(Faults(lines), 0);

        // The character in play is the one whose death loses the level.
        Named("Player" + std::to_string(player))->GetComponent<kit::PlayerController>()->ApplyDamage(1000);
        // No frame runs between the damage and this check, so the loss must be registered within
        // ApplyDamage itself.
        EXPECT_TRUE(GameManager::Instance().IsLost());
    }
}

TEST_F(GamePlayScene, ContentKeepsTheRulesTheControllerRelyOn) {
    GameController& gc = OpenLevel(1);
    EXPECT_EQ(gc.PlayableLevels, 20);
    EXPECT_EQ(gc.PreviousScene, Scenes::MainMenu);
    EXPECT_EQ(gc.NextScene, Scenes::GamePlay);
    // These bounds also support the test that wins each level: its four-second wait has to outlast
    // the delay.
    EXPECT_GE(gc.GameWinDelay, 1.0f);
    EXPECT_LE(gc.GameWinDelay, 2.0f);
    EXPECT_GE(gc.GameLooseDelay, 1.0f);
    EXPECT_LE(gc.GameLooseDelay, 2.0f);
    EXPECT_TRUE(gc.ReasonBased);
    ASSERT_GE(gc.States.size(), 2u);
    EXPECT_EQ(gc.States[0].Reason, "The zombies overran you.") << "the player's death shows the first";
    // TimeOutReason is an index into States. It starts at 1 because entry 0 belongs to the
    // player's death, and both bounds are asserted before it is used.
    ASSERT_GE(gc.TimeOutReason, 1);
    ASSERT_LT(gc.TimeOutReason, static_cast<int>(gc.States.size()));
    EXPECT_EQ(gc.States[static_cast<size_t>(gc.TimeOutReason)].Reason, "You ran out of time.");
    EXPECT_FALSE(gc.SFX_Elements.LevelCompleteSFX.empty());
    EXPECT_FALSE(gc.SFX_Elements.LevelFailedSFX.empty());
    EXPECT_TRUE(gc.SFX_Elements.CountDown);
    ASSERT_FALSE(gc.SFX_Elements.BGMusicLoops.empty());
    for (const auto& loop : gc.SFX_Elements.BGMusicLoops) {
        auto* source = loop->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->loop && source->playOnAwake && !source->clip.empty());
    }
    const Game_Dialogues& ui = gc.Game_Elements;
    for (bool set : {bool(ui.LevelComplete), bool(ui.FinalComplete), bool(ui.LevelFailed), bool(ui.ReasonObject),
                     bool(ui.GameOverLogo), bool(ui.GameOverText), bool(ui.GameExit), bool(ui.PauseMenu),
                     bool(ui.HelpScreen), bool(ui.LoadingScreen), bool(ui.FillBar), bool(ui.Timer), bool(ui.Timer_txt),
                     bool(ui.InstructionText), bool(ui.autoshot), bool(ui.notautoshot)})
        EXPECT_TRUE(set);
    // The coins a won level's rewards paid are shown on the won and on the final dialog.
    std::set<SceneObject*> bonusOn;
    // Collects the dialogs that hold a reward label. Comparing sets demands a label directly under
    // both dialogs and none anywhere else.
    for (const auto& label : ui.RewardCoinsTexts) {
        ASSERT_TRUE(label);
        bonusOn.insert(label->sceneObject()->parent());
    }
    EXPECT_EQ(bonusOn, (std::set<SceneObject*>{ui.LevelComplete.Get(), ui.FinalComplete.Get()}));
    ASSERT_EQ(gc.Players.size(), 8u);
    for (const Player_Attributes& p : gc.Players) {
        ASSERT_TRUE(p.PlayerObject && p.PlayerControls);
        auto* fps = p.PlayerObject->GetComponent<kit::PlayerController>();
        ASSERT_NE(fps, nullptr);
        // All eight characters must point to the same health slider, so the bar works whichever of
        // them is in play.
        EXPECT_EQ(fps->healthSlider.Get(), Named("healthSlider")->GetComponent<engine::Slider>());
    }

    // The records of all twenty levels, as the scene builds them.
    int timed = 0;
    for (size_t i = 0; i < content::GamePlayLevelRows().size(); ++i) {
        SceneObject* spawns = Engine::CreateObject("Scratch");
        engine::BuildScope scope;
        // Builds each level's record directly, without opening the scene twenty times. Rows count
        // from 0 and level numbers from 1, hence the + 1.
        const Level_Data L = content::BuildLevel(content::GamePlayLevelRows()[i], static_cast<int>(i) + 1, spawns);
        const int number = static_cast<int>(i) + 1;
        SCOPED_TRACE("level " + std::to_string(number));
        EXPECT_GE(L.Objectives.size(), 2u);
        for (const Objectives_Info& o : L.Objectives) {
            EXPECT_TRUE(o.FinishPoint);
            ASSERT_TRUE(o.Instruction.has_value());
            EXPECT_FALSE(o.Instruction->empty());
        }
        EXPECT_FALSE(L.Items.empty());
        // The limit in seconds: 1 minute 30 gives 90, inside the 60 to 180 allowed for timed
        // levels.
        const int limit = L.Minutes * 60 + L.Seconds;
        if (L.isTimeBased) {
            ++timed;
            EXPECT_GE(limit, 60);
            EXPECT_LE(limit, 180);
            EXPECT_TRUE(L.GiveReward) << "timed levels pay by the time left";
        }
        if (L.GiveReward) {
            // Bands split the time left, whatever the level's number: no padding up to it.
            EXPECT_EQ(L.RewardLevels.size(), 3u);
            std::set<size_t> lengths;
            int covered = 0;
            for (const Reward_Data& band : L.RewardLevels) {
                lengths.insert(band.RewardInfo.size());
                // Both ends of a band belong to it, hence the + 1. Bands of 0 to 33, 34 to 66 and
                // 67 to 100 would give 34 + 33 + 34 = 101.
                covered += band.MaxTime - band.MinTime + 1;
            }
            EXPECT_EQ(lengths.size(), 1u) << "every band lists the same rewards";
            EXPECT_EQ(covered, 101) << "bands cover 0..100 % once";
        }
        // Everything under the root is drawn, except the invisible spawn markers.
        std::vector<SceneObject*> open{L.LevelObject.Get()};
        // Walks the whole tree with a list of objects still to visit instead of recursion. The
        // root is passed over, but its children are still queued.
        while (!open.empty()) {
            SceneObject* o = open.back();
            open.pop_back();
            for (SceneObject* child : o->children()) open.push_back(child);
            if (o == L.LevelObject.Get()) continue;
            // A marker's name ends in "Spawn" with something before it; "PlayerSpawn4" ends in a
            // digit and does not count. The length test comes first, so the subtraction cannot
            // wrap around for short names.
            const bool marker = o->name.size() > 5 && o->name.compare(o->name.size() - 5, 5, "Spawn") == 0;
            // Checks both directions: a marker with a shape fails just as a plain object without
            // one does.
            EXPECT_EQ(o->GetComponent<engine::Shape>() != nullptr, !marker) << o->name;
        }
    }
    // Without enough timed levels, the checks on time limits above would pass while testing hardly
    // anything.
    EXPECT_GE(timed, 5);

    // Every widget sits on the 1280 x 720 canvas.
    for (engine::Widget* w : Engine::FindAll<engine::Widget>(true)) {
        const engine::CanvasRect& r = w->rect;
        // Touching the edge is allowed: a widget at x 1180 with width 100 ends at 1280 and passes.
        EXPECT_TRUE(r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.x + r.width <= engine::kCanvasWidth &&
                    r.y + r.height <= engine::kCanvasHeight)
            << w->sceneObject()->name;
    }
}

TEST_F(GamePlayScene, TheTutorialTeachesInTheFirstLevelOnly) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::LogCapture lines;
        OpenLevel(level);
        Engine::Step();  // the tutorial wakes with its level and starts a frame later
        auto* tutorial = Engine::FindFirst<GameTutorial>(true);
        ASSERT_EQ(tutorial != nullptr, level == 1);
        EXPECT_EQ(Faults(lines), 0);
        // Level 2 is done here: having no tutorial is the expected result, and the checks below
        // need one.
        if (!tutorial) continue;
        EXPECT_TRUE(tutorial->MsgPanel->activeInTree());
        ASSERT_FALSE(tutorial->Instruction.empty());
        for (size_t k = 0; k < tutorial->Instruction.size(); ++k) {
            SceneObject* panel = tutorial->Instruction[k].Get();
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(panel->ownActive(), k == 0);
            auto* button = panel->GetComponentInChildren<engine::Button>(true);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->operation, "GameTutorial.ShowInstruction");
            // Each button asks for the panel after its own, counted from 0: the first passes 1.
            // With three panels the last would pass 3, an index that no panel has.
            EXPECT_EQ(button->arguments, (std::vector<engine::OpValue>{static_cast<long long>(k + 1)}));
            const auto texts = panel->GetComponentsInChildren<engine::Text>(true);
            ASSERT_GE(texts.size(), 2u) << "its words and its button's";
            for (const engine::Text* text : texts) EXPECT_FALSE(text->text.empty()) << text->sceneObject()->name;
        }
    }
}

TEST_F(GamePlayScene, DialogsSlideInInRealTimeToWhereTheyWereBuilt) {
    GameController& gc = OpenLevel(1);
    const Game_Dialogues& ui = gc.Game_Elements;
    for (SceneObject* dialog : {ui.LevelComplete.Get(), ui.FinalComplete.Get(), ui.LevelFailed.Get(),
                               ui.GameExit.Get(), ui.PauseMenu.Get(), ui.HelpScreen.Get()}) {
        SCOPED_TRACE(dialog->name);
        // Read before the dialog is activated, because showing it moves it away from its place at
        // once.
        const engine::Vec3 built = dialog->GetPosition();
        // With scaled time standing still, a slide that counted game time would never arrive, so
        // the 60 frames below prove that it runs on real time. The scale is set anew for each
        // dialog.
        engine::Time::SetTimeScale(0);  // the result and pause dialogs are shown over a frozen game
        dialog->SetActive(true);
        auto* slide = dialog->GetComponent<curveMove>();
        ASSERT_NE(slide, nullptr);
        EXPECT_TRUE(slide->CountsRealTime());
        EXPECT_GT(engine::Vec3::Distance(dialog->GetPosition(), built), 100.0f) << "off its place when shown";
        Engine::RunFrames(60);
        // The slide removes itself when it has finished, so the `slide` pointer must not be used
        // after these frames.
        EXPECT_EQ(dialog->GetComponent<curveMove>(), nullptr) << "done within a second";
        EXPECT_LT(engine::Vec3::Distance(dialog->GetPosition(), built), 0.01f);
        dialog->SetActive(false);
    }
}
