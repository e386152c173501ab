/*
 * Assembles a small level in code and gives tests a GameController running inside it. SetUp points
 * the data folder at the test's own and starts recording the clips played. Open loads the scene,
 * hands the controller to the test to change and then runs the first frame, so the opening step
 * works on the changed records; Build stops before that frame. Later time is advanced with
 * RunSeconds, and the lookups rely on the object names given in BuildTiny.
 */
#pragma once
// A tiny scene around the level controller: the widgets and sounds it drives,
// a few characters and levels whose records a test changes before the first
// frame. The save file and the preferences live in a folder of the test's own.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "level/GameController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/PlayerController.h"
#include "platform/storage/DataFolder.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "support/SceneQueries.h"
#include "support/TempFolder.h"

namespace leveltest {

using engine::Engine;
using engine::SceneObject;

using testsupport::Active;
using testsupport::Named;

// Warning and error lines caught so far.
inline int Faults(const engine::LogCapture& capture) {
    int n = 0;
    for (const auto& line : capture.Lines()) n += line.level != engine::LogLevel::Info;
    return n;
}

struct TinyScene {
    int levels = 3;
    int players = 3;
    int objectives = 3;  // per level
};

class LevelScene : public ::testing::Test {
protected:
    // Declared first and so destroyed last: the folder outlasts the other members.
    testsupport::TempFolder data;
    engine::LogCapture log;
    std::vector<std::string> sounds;  // every clip played, in order
    int soundListener = -1;

    void SetUp() override { Listen(); }

    // As a new run of the game on the same data folder: for a table of cases in one test.
    void FreshProcess() {
        // The reset comes first because Listen then sets the folder override and the sound
        // listener anew; the other way round the reset could undo them.
        engine::ProcessState::ResetAll();
        sounds.clear();
        Listen();
    }

    // Builds the scene (creation calls run); the opening step follows with the first Step().
    GameController& Build(TinyScene shape = {}) {
        // The shape is captured by value because the registered builder outlives this call and may
        // run again when TinyLevel is loaded once more.
        Engine::RegisterScene("TinyLevel", [shape] { BuildTiny(shape); });
        Engine::LoadScene("TinyLevel");
        return Controller();
    }
    // Dereferenced without a check, so a scene must be loaded. The controller belongs to the
    // scene: after a reload, ask again instead of keeping the reference.
    GameController& Controller() { return *Engine::FindFirst<GameController>(true); }

    // Builds, lets the test change the records, then runs the first frame.
    template <class F>
    GameController& Open(TinyScene shape, F configure) {
        GameController& gc = Build(shape);
        configure(gc);
        Engine::Step();
        return gc;
    }
    GameController& Open(TinyScene shape = {}) {
        return Open(shape, [](GameController&) {});
    }

    // Players count from 0, but levels and their objectives from 1. The index must be below the
    // number of players built, since the lookup's result is used unchecked.
    kit::PlayerController* Player(int index) { return Named("Player" + std::to_string(index))->GetComponent<kit::PlayerController>(); }
    engine::Text* TextOf(const std::string& name) { return Named(name)->GetComponent<engine::Text>(); }
    std::string SaveFileText() { return testsupport::ReadText(data.File("SavedGame.json")); }

    // Frames covering `seconds` of game time at the fixed 1/60 s step.
    static void RunSeconds(double seconds) { Engine::RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // Counts warnings too, not errors alone.
    int Errors() const { return Faults(log); }

private:
    void Listen() {
        platform::DataFolder::SetOverride(data.Path());
        // Details arrive as views, so the clip name is copied into a string of its own before it
        // is kept.
        soundListener = engine::Events::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "sound") sounds.emplace_back(detail);
        });
    }

    static void BuildTiny(const TinyScene& shape) {
        SceneObject* holder = Engine::CreateObject("GameController");
        holder->tag = "GameController";
        auto* gc = holder->AddComponent<GameController>();
        gc->PlayableLevels = shape.levels;
        gc->ReasonBased = true;
        // Two different delays, so that a test can tell which one was used.
        gc->GameWinDelay = 1.0f;
        gc->GameLooseDelay = 1.5f;
        gc->States = {{"skull", "Eaten"}, {"hourglass", "Out of time"}};
        // An index into States above: 1 picks the hourglass with "Out of time".
        gc->TimeOutReason = 1;

        SceneObject* sfx = Engine::CreateObject("SFXController");
        sfx->position = {5, 6, 7};
        SceneObject* music = Engine::CreateObject("Music", sfx);
        auto* source = music->AddComponent<engine::AudioSource>();
        source->clip = "music";
        source->loop = true;
        gc->SFX_Elements.BGMusicLoops = {music};
        gc->SFX_Elements.LevelCompleteSFX = "won";
        gc->SFX_Elements.LevelFailedSFX = "lost";
        SceneObject* countDown = Engine::CreateObject("CountDown");
        countDown->SetActive(false);
        gc->SFX_Elements.CountDown = countDown;

        Game_Dialogues& ui = gc->Game_Elements;
        auto dialog = [](const char* name) { return Engine::CreateObject(name); };
        ui.LevelComplete = dialog("LevelComplete");
        ui.FinalComplete = dialog("FinalComplete");
        // One label per dialog, pushed in this order: index 0 lies under LevelComplete, index 1
        // under FinalComplete.
        for (const auto& [name, holder] : {std::pair{"RewardCoinsText", ui.LevelComplete.Get()},
                                           std::pair{"RewardCoinsTextFinal", ui.FinalComplete.Get()}}) {
            auto* label = Engine::CreateObject(name, holder)->AddComponent<engine::Text>();
            label->text = "0";
            ui.RewardCoinsTexts.push_back(label);
        }
        ui.LevelFailed = dialog("LevelFailed");
        ui.GameExit = dialog("GameExit");
        ui.PauseMenu = dialog("PauseMenu");
        ui.HelpScreen = dialog("HelpScreen");
        ui.LoadingScreen = dialog("LoadingScreen");
        ui.FillBar = Engine::CreateObject("FillBar")->AddComponent<engine::Slider>();
        // Neither empty nor full, so a reset to either end would be noticeable.
        ui.FillBar->SetValue(0.5f);
        SceneObject* reason = Engine::CreateObject("ReasonObject");
        ui.GameOverLogo = Engine::CreateObject("GameOverLogo", reason)->AddComponent<engine::Image>();
        ui.GameOverText = Engine::CreateObject("GameOverText", reason)->AddComponent<engine::Text>();
        reason->SetActive(false);
        ui.ReasonObject = reason;
        ui.Timer = Engine::CreateObject("Timer");
        ui.Timer_txt = Engine::CreateObject("Timer_txt", ui.Timer.Get())->AddComponent<engine::Text>();
        ui.InstructionText = Engine::CreateObject("InstructionText")->AddComponent<engine::Text>();
        ui.autoshot = dialog("autoshot");
        ui.notautoshot = dialog("notautoshot");
        ui.autoshot->SetActive(false);

        auto* health = Engine::CreateObject("healthSlider")->AddComponent<engine::Slider>();
        health->maxValue = 100;
        health->sceneObject()->SetActive(false);  // the initialize-once step shows it
        for (int p = 0; p < shape.players; ++p) {
            SceneObject* body = Engine::CreateObject("Player" + std::to_string(p));
            body->AddComponent<engine::AudioSource>();
            // All players share the one slider, while the audio source and the control group are
            // each player's own.
            body->AddComponent<kit::PlayerController>()->healthSlider = health;
            auto* controls = Engine::CreateObject("Controls" + std::to_string(p), body)->AddComponent<engine::CanvasGroup>();
            gc->Players.push_back({body, controls});
        }

        for (int n = 1; n <= shape.levels; ++n) {
            const std::string tag = std::to_string(n);
            Level_Data level;
            SceneObject* root = Engine::CreateObject("Level" + tag);
            SceneObject* spawn = Engine::CreateObject("Spawn" + tag);
            // Position and turn differ from level to level, so a test can tell whose spawn was
            // used: level 2 gets x = 2 and an angle of 60.
            spawn->position = {static_cast<float>(n), 0, 10};
            spawn->rotation = engine::Quat::Euler(0, 30.0f * n, 0);
            level.LevelObject = root;
            level.PrimaryPlayer = {0, spawn};
            // The markers hang under the level's root, so they show only while that level is
            // active. The text names both numbers, as in "Level 2 objective 1".
            for (int k = 1; k <= shape.objectives; ++k) {
                SceneObject* marker = Engine::CreateObject("Finish" + tag + "_" + std::to_string(k), root);
                level.Objectives.push_back({marker, "Level " + tag + " objective " + std::to_string(k)});
            }
            // Every level starts hidden; the one to play has to be switched on after the scene is
            // built.
            root->SetActive(false);
            gc->Levels.push_back(std::move(level));
        }
    }
};

}  // namespace leveltest
