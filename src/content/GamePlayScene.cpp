/*
 * Builds the playing scene in code and registers it with the engine as "GamePlay". A single
 * GameController is made first, and each builder then stores the objects it creates in that
 * controller's fields and lists: sounds, HUD, dialogs, characters and levels. The HUD has to come
 * before the dialogs and the characters, because its pause button, health bar and timer are used
 * by them. Buttons reach the controller through method names given as text, while opening and
 * closing panels is mostly left to setsActive lists on the buttons, so one press can do both.
 */
#include "content/GamePlayScene.h"

#include <string>

#include "ads/OfferWall.h"
#include "content/AdUnits.h"
#include "content/Builders.h"
#include "content/SettingsScreen.h"
#include "content/GamePlayLevels.h"
#include "content/Slides.h"
#include "content/Tutorial.h"
#include "content/ZombieMode.h"
#include "level/GameController.h"
#include "menus/DeviceWords.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/kit/PlayerController.h"
#include "platform/text/Texts.h"

namespace content {

namespace {

using engine::Shape;

// One character per gun of the weapon selection, which starts play with
// CurrentPlayer = its entry + 1, so every choice it offers has someone to spawn.
constexpr int kCharacters = 8;
// Told to the controller as a fixed number, not counted from the level rows. It has to agree with
// kDataLevels and with the level map's own kLevels when levels are added or removed.
constexpr int kPlayableLevels = 20;
constexpr float kWinDelay = 1.5f;
constexpr float kLooseDelay = 1.0f;

constexpr Color kDialogBackdrop{0.0f, 0.0f, 0.0f, 0.75f};
constexpr Color kHudBackdrop{0.0f, 0.0f, 0.0f, 0.5f};

// Three buttons side by side near the bottom of a dialog.
constexpr CanvasRect ButtonSlot(int slot) { return {310.0f + 240.0f * static_cast<float>(slot), 440, 180, 64}; }

// The coins a won level's rewards paid, on the line above the buttons (below the zombie mode's score).
void RewardCoinsLine(GameController& gc, SceneObject* dialog, const std::string& suffix) {
    // The caption ends at x 700 and the number starts at 720, so the two read as one line. Its
    // bottom edge, 386 + 44 = 430, stays 10 above the buttons at 440.
    Label("TimeBonusCaption" + suffix, dialog, {400, 386, 300, 44}, Words{"result.timeBonus"}, Color::White(), 30);
    // A list, because both the ordinary and the final win dialog have such a line. The suffix
    // keeps the object names of the two apart.
    gc.Game_Elements.RewardCoinsTexts.push_back(
        Label("RewardCoinsText" + suffix, dialog, {720, 386, 160, 44}, "0", Color(1, 0.85f, 0.2f), 30));
}

// The music gets objects with sources of their own, whereas the win and lose sounds are handed
// over as clip names only. The controller receives the loop objects, not their AudioSource
// components.
void BuildSounds(GameController& gc) {
    SceneObject* sfx = Object("SFXController", nullptr, {0, 2, 0});
    const char* loops[][2] = {{"BGMusicLoop1", "bgm_zombietown_theme"}, {"BGMusicLoop2", "bgm_night_wind"}};
    for (const auto& [name, clip] : loops) {
        SceneObject* loop = Object(name, sfx);
        auto* source = loop->AddComponent<engine::AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->playOnAwake = true;
        source->volume = 0.6f;
        gc.SFX_Elements.BGMusicLoops.push_back(loop);
    }
    gc.SFX_Elements.LevelCompleteSFX = "level_complete";
    gc.SFX_Elements.LevelFailedSFX = "level_failed";
}

// Hands back the two widgets that later builders need: the health bar as the result and the pause
// button through the reference. The other parts are stored in the controller straight away.
engine::Slider* BuildHud(GameController& gc, engine::Button*& pauseButton) {
    Game_Dialogues& ui = gc.Game_Elements;
    SceneObject* hud = Object("HUD");
    hud->AddComponent<engine::HudLayer>();  // out of sight under every dialog, panel and ad
    engine::Slider* health = Bar("healthSlider", hud, {20, 20, 300, 24}, 0, 100, 100);

    // The label inside repeats the backdrop's rectangle: a child's position is given in canvas
    // coordinates, not relative to its parent.
    SceneObject* timer = Picture("Timer", hud, {540, 12, 200, 56}, "", kHudBackdrop)->sceneObject();
    ui.Timer = timer;
    ui.Timer_txt = Label("Timer_txt", timer, {540, 12, 200, 56}, "00:00", Color::White(), 40);

    // The word and its looping beep sit on one object, which is what the controller gets, so a
    // single SetActive governs both. It is switched off below, once the source is set up.
    engine::Text* hurry = Label("CountDown", hud, {490, 76, 300, 56}, Words{"hud.hurry"}, Color::Red(), 44);
    auto* beep = hurry->sceneObject()->AddComponent<engine::AudioSource>();
    beep->clip = "countdown_beep";
    beep->loop = true;
    beep->playOnAwake = true;
    hurry->sceneObject()->SetActive(false);
    gc.SFX_Elements.CountDown = hurry->sceneObject();

    ui.InstructionText = Label("InstructionText", hud, {240, 640, 800, 48}, "", Color::White(), 30);
    // Both fire mode buttons take the same rectangle. They are stored as objects so that one can
    // be switched off while the other shows.
    ui.autoshot = PushButton("autoshot", hud, {1120, 300, 140, 60}, "GameController.autoshoting", {}, Words{"hud.auto"})->sceneObject();
    ui.notautoshot = PushButton("notautoshot", hud, {1120, 300, 140, 60}, "GameController.noauto", {}, Words{"hud.manual"})->sceneObject();
    pauseButton = PushButton("PauseButton", hud, {1200, 12, 64, 64}, "GameController.PauseGame", {}, "II");
    return health;
}

// Makes a top-level panel that starts closed. Callers go on adding buttons and labels to it while
// it is inactive, and it appears once something sets it active.
SceneObject* Dialog(const std::string& name, Words title) {
    SceneObject* panel = Panel(name, nullptr, kDialogBackdrop, title);
    panel->SetActive(false);
    return panel;
}

// Runs after BuildHud, since it reads the stored timer for the help text and adds an action to the
// HUD's pause button. Each dialog ends up in Game_Elements for the controller to open.
void BuildDialogs(GameController& gc, engine::Button& pauseButton) {
    Game_Dialogues& ui = gc.Game_Elements;

    using Kind = engine::ModalLayer::Kind;
    SceneObject* complete = Dialog("LevelComplete", Words{"result.complete"});
    Layer(complete, Kind::Result,
          PushButton("NextLevelButton", complete, ButtonSlot(0), "GameController.NextLevel", {}, Words{"result.next"}));
    PushButton("RetryButton", complete, ButtonSlot(1), "GameController.RetryLevel", {}, Words{"common.retry"});
    PushButton("HomeButton", complete, ButtonSlot(2), "GameController.MainMenu", {}, Words{"common.home"});
    RewardCoinsLine(gc, complete, "");
    SlideIn(complete, kFromAbove);
    ui.LevelComplete = complete;

    // No next level to offer here, so the middle slot stays empty and the home button, not the
    // first one, is given to the layer.
    SceneObject* finalDialog = Dialog("FinalComplete", Words{"result.final"});
    Label("FinalText", finalDialog, {240, 240, 800, 120}, Words{"result.finalText"}, Color::White(), 32);
    PushButton("RetryButton", finalDialog, ButtonSlot(0), "GameController.RetryLevel", {}, Words{"common.retry"});
    Layer(finalDialog, Kind::Result,
          PushButton("HomeButton", finalDialog, ButtonSlot(2), "GameController.MainMenu", {}, Words{"common.home"}));
    RewardCoinsLine(gc, finalDialog, "Final");
    SlideIn(finalDialog, kFromAbove);
    ui.FinalComplete = finalDialog;

    SceneObject* failed = Dialog("LevelFailed", Words{"result.failed"});
    Layer(failed, Kind::Result,
          PushButton("RetryButton", failed, ButtonSlot(0), "GameController.RetryLevel", {}, Words{"common.retry"}));
    PushButton("ShopButton", failed, ButtonSlot(1), "GameController.shopscene", {}, Words{"result.shop"});
    PushButton("HomeButton", failed, ButtonSlot(2), "GameController.MainMenu", {}, Words{"common.home"});
    SlideIn(failed, kFromAbove);
    ui.LevelFailed = failed;

    SceneObject* exit = Dialog("GameExit", Words{"pause.leaveQuestion"});
    PushButton("ExitYesButton", exit, ButtonSlot(0), "GameController.MainMenu", {}, Words{"common.yes"});
    // No controller method is named: answering no just closes the question through setsActive.
    engine::Button* stay = PushButton("ExitNoButton", exit, ButtonSlot(2), "", {}, Words{"common.no"});
    stay->setsActive = {{exit, false}};
    // Layers of Kind::Dialog get their closing button for both button arguments. The result
    // dialogs have no button that merely closes them and pass one at most.
    Layer(exit, Kind::Dialog, stay, stay);
    SlideIn(exit, kFromBelow);
    ui.GameExit = exit;

    // Pause and help are created together because the buttons of each refer to the other: one
    // hides pause and shows help, the other turns that round. Neither calls the controller, so the
    // game is not resumed by the swap.
    SceneObject* pause = Dialog("PauseMenu", Words{"pause.title"});
    SceneObject* help = Dialog("HelpScreen", Words{"help.title"});
    engine::Button* resume =
        PushButton("ResumeButton", pause, ButtonSlot(0), "GameController.ResumeGame", {}, Words{"pause.resume"});
    // Closing the dialog is this list's work, in addition to the ResumeGame call that the same
    // press makes.
    resume->setsActive = {{pause, false}};
    Layer(pause, Kind::Dialog, resume, resume);
    PushButton("RetryButton", pause, ButtonSlot(1), "GameController.RetryLevel", {}, Words{"common.retry"});
    PushButton("HomeButton", pause, ButtonSlot(2), "GameController.MainMenu", {}, Words{"common.home"});
    PushButton("HelpButton", pause, {550, 540, 180, 64}, "", {}, Words{"common.help"})->setsActive = {{pause, false}, {help, true}};
    SlideIn(pause, kFromLeft);  // shown with the game frozen: the slide counts real time
    ui.PauseMenu = pause;
    // Has to exist before the settings button below, whose list names it.
    SceneObject* settings = BuildSettingsScreen(pause);
    PushButton("SettingsButton", pause, {310, 540, 180, 64}, "", {}, Words{"common.settings"})->setsActive = {
        {pause, false}, {settings, true}};

    // A rewarded video to watch while paused: the button shows once one has
    // loaded, and the rewards seen so far stand beside it.
    auto* wall = Object("OfferWall")->AddComponent<OfferWall>();
    // The component lives on a top-level object of its own, so hiding the pause dialog hides the
    // button and the total but does not deactivate the OfferWall.
    wall->EnabeOfferWall = true;
    wall->offerWallButton =
        PushButton("offerWallButton", pause, {790, 540, 180, 64}, "OfferWall.ShowRewardedVideo", {}, Words{"pause.watchAd"})
            ->sceneObject();
    wall->totalText = Label("totalText", pause, {790, 610, 180, 40}, "0", Color(1, 0.85f, 0.2f), 24);

    // The controls of the device in hand, and the goal: the timer is spoken of only on a level that has one.
    auto* helpWords = Label("HelpText", help, {200, 210, 880, 220}, "", Color::White(), 28)
                          ->sceneObject()
                          ->AddComponent<DeviceWords>();
    helpWords->keys = {"help.play.keys"};
    helpWords->pad = {"help.play.pad"};
    helpWords->touch = {"help.play.touch"};
    helpWords->tail = "help.play.goal";
    helpWords->tailWhileShown = "help.play.goalTimed";
    // This is the object BuildHud stored; with the builders in another order it would still be
    // empty here.
    helpWords->shownWith = ui.Timer;
    engine::Button* close = PushButton("HelpCloseButton", help, ButtonSlot(1), "", {}, Words{"common.close"});
    close->setsActive = {{help, false}, {pause, true}};
    Layer(help, Kind::Dialog, close, close);
    SlideIn(help, kFromBelow);
    ui.HelpScreen = help;

    pauseButton.setsActive = {{pause, true}};  // the HUD's pause button opens the dialog as it pauses

    SceneObject* loading = Dialog("LoadingScreen", Words{"common.loading"});
    Layer(loading, Kind::Result);
    // Progress runs from 0 to 1 here, unlike the health bar's 0 to 100.
    ui.FillBar = Bar("FillBar", loading, {340, 600, 600, 24}, 0, 1, 0);
    ui.LoadingScreen = loading;

    // Shown on its own as soon as the level is lost, then under the failed dialog's buttons, clear of its rows.
    SceneObject* reason = Object("ReasonObject");
    auto* backdrop = reason->AddComponent<engine::Image>();
    // The dialog buttons end at y 440 + 64 = 504, so a top edge of 524 leaves 20 between them and
    // this box.
    backdrop->rect = {340, 524, 600, 116};
    backdrop->color = kHudBackdrop;
    ui.GameOverLogo = Picture("GameOverLogo", reason, {356, 532, 100, 100}, "icon_zombie_hand");
    ui.GameOverText = Label("GameOverText", reason, {470, 552, 454, 60}, "", Color::White(), 32);
    reason->SetActive(false);
    Layer(reason, Kind::Result)->notice = true;  // drawn over the failed dialog that follows it
    ui.ReasonObject = reason;

    // The player's death shows the first reason, the count-down's end the one at TimeOutReason.
    gc.States = {{"icon_zombie_hand", platform::Texts::English("result.overrun"), "result.overrun"},
                 {"icon_stopwatch", platform::Texts::English("result.outOfTime"), "result.outOfTime"}};
    // An index into States, counted from 0. Reordering or inserting entries above means changing
    // this number too.
    gc.TimeOutReason = 1;
}

// Players are appended in number order, so Player1 is entry 0 and Player8 entry 7. All of them are
// given the same health bar and built at the same spot.
void BuildCharacters(GameController& gc, engine::Slider* health) {
    for (int i = 1; i <= kCharacters; ++i) {
        // Runs from 1/8 to 1 and shifts the colour from blue towards green: Player1 gets green
        // 0.3625 and blue 0.85, Player8 green 0.8 and blue 0.5.
        const float hue = static_cast<float>(i) / kCharacters;
        SceneObject* body = Solid("Player" + std::to_string(i), Shape::Kind::Capsule, {0.8f, 1.8f, 0.8f},
                                 Color(0.2f, 0.3f + 0.5f * hue, 0.9f - 0.4f * hue), {0, 1, 0});
        body->AddComponent<engine::AudioSource>();
        auto* player = body->AddComponent<kit::PlayerController>();
        player->healthSlider = health;
        player->dieSound = "player_die";

        // A child of the body, so these controls disappear whenever their character is inactive.
        // The group is stored beside the body, giving the controller a handle on the controls
        // alone.
        SceneObject* controls = Object("PlayerControls", body);
        auto* group = controls->AddComponent<engine::CanvasGroup>();
        controls->AddComponent<engine::HudLayer>();
        Picture("MoveStick", controls, {60, 470, 200, 200}, "joystick", Color(1, 1, 1, 0.5f));
        Picture("FireButton", controls, {1040, 500, 160, 160}, "fire_button", Color(1, 0.3f, 0.3f, 0.7f));
        gc.Players.push_back({body, group});
    }
}

void BuildGamePlayScene() {
    AddMediation();  // the controller pauses and leaves with an interstitial
    SceneObject* holder = Object("GameController");
    holder->tag = "GameController";
    auto* gc = holder->AddComponent<GameController>();
    gc->PreviousScene = Scenes::MainMenu;
    // The next scene is this one again: moving on to another level loads GamePlay anew.
    gc->NextScene = Scenes::GamePlay;
    gc->PlayableLevels = kPlayableLevels;
    gc->ReasonBased = true;
    gc->GameWinDelay = kWinDelay;
    gc->GameLooseDelay = kLooseDelay;

    BuildSounds(*gc);
    // Filled in by BuildHud through its reference parameter, and dereferenced only after that
    // call.
    engine::Button* pauseButton = nullptr;
    engine::Slider* health = BuildHud(*gc, pauseButton);
    BuildDialogs(*gc, *pauseButton);
    BuildCharacters(*gc, health);
    // The bar's parent is the HUD object, which is how the zombie mode gets hold of it.
    AddZombieMode(*gc, health->sceneObject()->parent());

    SceneObject* spawns = Object("PlayerSpawns");
    // Levels count from 1 while the list counts from 0, so level 5 lands in entry 4.
    int number = 1;
    // Room for every level at once: a level's record is copied whole at each growth.
    gc->Levels.reserve(GamePlayLevelRows().size());
    for (const LevelRow& row : GamePlayLevelRows()) gc->Levels.push_back(BuildLevel(row, number++, spawns));
    // The check matters because front() on an empty vector is undefined. The tutorial is given the
    // root of level 1 only.
    if (!gc->Levels.empty()) AddTutorial(gc->Levels.front().LevelObject.Get());
}

}  // namespace

// Passes the builder function to the engine under the scene's name; no object is created at this
// point.
void RegisterGamePlayScene() {
    engine::Engine::RegisterScene("GamePlay", BuildGamePlayScene);
    RegisterZombieModeResources();  // "mode2", which the scene's zombie mode places
}

}  // namespace content
