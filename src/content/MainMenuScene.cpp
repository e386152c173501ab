/*
 * Builds the main menu's objects and registers the builder as the scene "MainMenu". Buttons reach
 * code in two ways: a "Class.Method" string names a handler, while a button with an empty string
 * switches objects on and off through its setsActive list. The help, exit and settings panels are
 * built closed after the menu, then tied to the buttons that open them. The MainMenu component
 * also gets the help and exit panels, its two sounds and the next scene's name.
 */
#include "content/MainMenuScene.h"

#include <string>

#include "content/AdUnits.h"
#include "content/Builders.h"
#include "content/SettingsScreen.h"
#include "menus/DeviceWords.h"
#include "menus/MainMenu.h"
#include "menus/Music.h"
#include "menus/soudddss.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"

namespace content {

namespace {

constexpr Color kBackdrop{0.06f, 0.08f, 0.06f, 1.0f};
constexpr Color kPanelBackdrop{0.0f, 0.0f, 0.0f, 0.85f};

// The menu's buttons in one column, a small row of links below it.
constexpr CanvasRect MenuSlot(int row) { return {490, 250.0f + 90.0f * static_cast<float>(row), 300, 72}; }
// Links are 240 wide with gaps of 20, so column 3 runs from 910 to 1150. They start at y 630,
// below menu row 3, which ends at 250 + 270 + 72 = 592; a fifth menu row would run into them.
constexpr CanvasRect LinkSlot(int column) { return {130.0f + 260.0f * static_cast<float>(column), 630, 240, 60}; }

// Puts each source on an object of its own and leaves playOnAwake as it is, unlike the music
// below, which asks to start by itself.
engine::AudioSource* Sound(const std::string& name, const std::string& clip, bool loop = false) {
    auto* source = Object(name)->AddComponent<engine::AudioSource>();
    source->clip = clip;
    source->loop = loop;
    return source;
}

void BuildMusic() {
    // Music first, so the one that lives on hears of later copies before they sound.
    SceneObject* music = Object("Music");
    music->AddComponent<Music>();
    auto* loop = music->AddComponent<engine::AudioSource>();
    loop->clip = "menu_theme";
    loop->loop = true;
    loop->playOnAwake = true;
}

SceneObject* BuildHelpScreen() {
    SceneObject* help = Panel("HelpScreen", nullptr, kPanelBackdrop, Words{"help.title"});
    // The goal, then the controls of the device in hand, with the keys as they are bound now.
    auto* words = Label("HelpText", help, {160, 200, 960, 260}, "", Color::White(), 26)
                      ->sceneObject()
                      ->AddComponent<DeviceWords>();
    // The three lists share the goal and differ in the line on controls, so a new device text has
    // to keep that order.
    words->keys = {"help.menu.goal", "help.menu.keys"};
    words->pad = {"help.menu.goal", "help.menu.pad"};
    words->touch = {"help.menu.goal", "help.menu.touch"};
    // Closing goes through a handler of the menu, where the exit dialog's No button just hides its
    // panel.
    engine::Button* close =
        PushButton("HelpCloseButton", help, {550, 480, 180, 64}, "MainMenu.offgame", {}, Words{"common.close"});
    Layer(help, engine::ModalLayer::Kind::Dialog, close, close);
    help->SetActive(false);  // built closed: nothing covers the menu before its first frame hides it
    return help;
}

SceneObject* BuildExitDialogue() {
    SceneObject* exit = Panel("ExitDialogue", nullptr, kPanelBackdrop, Words{"menu.exitQuestion"});
    PushButton("ExitYesButton", exit, {400, 440, 200, 72}, "MainMenu.Exit", {}, Words{"common.yes"});
    engine::Button* no = PushButton("ExitNoButton", exit, {680, 440, 200, 72}, "", {}, Words{"common.no"});
    // The panel has to exist before its own button can refer to it, so the list is filled here and
    // not in the PushButton call.
    no->setsActive = {{exit, false}};
    Layer(exit, engine::ModalLayer::Kind::Dialog, no, no);
    exit->SetActive(false);
    return exit;
}

void BuildMainMenuScene() {
    AddMediation();  // first: the menu asks for its ads as it wakes
    BuildMusic();
    SceneObject* canvas = Object("Canvas");
    Picture("Background", canvas, kFullCanvas, "main_menu", kBackdrop);
    Label("Title", canvas, {340, 60, 600, 100}, Words{"game.title"}, Color(0.8f, 0.1f, 0.1f), 72);

    // Made before the panels, so HelpScreen and ExitDialogue are filled in further down, once
    // those objects exist.
    auto* menu = Object("MainMenu")->AddComponent<MainMenu>();
    menu->NextScene = Scenes::LevelSelection;
    menu->mainMenu1 = Sound("mainMenu1", "zombie_groan");
    menu->mainMenu = Sound("mainMenu", "menu_stinger");
    menu->RateUsLink = "https://play.google.com/store/apps/details?id=com.zombietown.shooter";
    menu->MoreGamesLink = "https://play.google.com/store/apps/developer?id=Zombietown+Games";
    menu->PrivacyLink = "https://zombietown.github.io/privacy-policy.html";

    PushButton("PlayButton", canvas, MenuSlot(0), "MainMenu.PlayBtn", {}, Words{"common.play"});
    engine::Button* helpButton = PushButton("HelpButton", canvas, MenuSlot(1), "", {}, Words{"common.help"});
    PushButton("ResetButton", canvas, MenuSlot(2), "MainMenu.ResetSaveData", {}, Words{"menu.reset"});
    engine::Button* exitButton = PushButton("ExitButton", canvas, MenuSlot(3), "", {}, Words{"menu.exit"});

    PushButton("RateButton", canvas, LinkSlot(0), "MainMenu.ShowRateUs", {}, Words{"menu.rate"});
    PushButton("MoreGamesButton", canvas, LinkSlot(1), "MainMenu.MoreFunBtn", {}, Words{"menu.moreGames"});
    PushButton("PrivacyButton", canvas, LinkSlot(2), "MainMenu.Privacy", {}, Words{"menu.privacy"});
    PushButton("RevokeConsentButton", canvas, LinkSlot(3), "MainMenu.RevokeGDPRConsent", {}, Words{"menu.adConsent"});

    engine::Button* mute = PushButton("MuteButton", canvas, {1160, 30, 80, 80}, "soudddss.PasueMusic", {}, "");
    // The button has no caption; this image covers the same rectangle and gives the on and off
    // sprites a place to show.
    mute->sceneObject()->AddComponent<engine::Image>()->rect = mute->rect;
    auto* toggle = mute->sceneObject()->AddComponent<soudddss>();
    toggle->musictoggleButton = mute;
    toggle->musicOnSprite = "sound_on";
    toggle->musicOffSprite = "sound_off";

    // The panels after the menu, so they are drawn over it.
    SceneObject* help = BuildHelpScreen();
    // The button was made before its panel to keep the drawing order, so the link between them is
    // made afterwards.
    helpButton->setsActive = {{help, true}};
    menu->HelpScreen = help;
    SceneObject* exit = BuildExitDialogue();
    exitButton->setsActive = {{exit, true}};
    menu->ExitDialogue = exit;
    engine::Button* settingsButton = PushButton("SettingsButton", canvas, {960, 30, 180, 80}, "", {}, Words{"common.settings"});
    // With nullptr, Back hides the settings and shows nothing else: the menu was never switched
    // off beneath them.
    settingsButton->setsActive = {{BuildSettingsScreen(nullptr), true}};
}

}  // namespace

void RegisterMainMenuScene() { engine::Engine::RegisterScene("MainMenu", BuildMainMenuScene); }

}  // namespace content
