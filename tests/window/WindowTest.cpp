// The game in a real window on an X server, driven through the server itself
// (XTest) as a person would: a click on a button's rectangle presses it, mouse
// motion turns the camera, W walks, a number key takes up that weapon, and
// closing the window ends the game cleanly. CTest runs this under xvfb-run;
// without a display the tests are skipped with the reason.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/WindowGame.h"
#include "app/AutoplayRun.h"
#include "frontend/InputMapper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/input/Input.h"
#include "platform/present/Focus.h"
#include "platform/present/ModalStack.h"
#include "platform/settings/Settings.h"
#include "support/TempFolder.h"
#include "window/XDriver.h"

namespace {

constexpr int kPatienceFrames = 120;

class WindowTest : public ::testing::Test {
protected:
    void Open(const std::string& scene) {
        std::string why;
        x_ = testsupport::XDriver::Connect(why);
        if (!x_) GTEST_SKIP() << why;
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = scene;
        options.seed = 3;
        game_ = std::make_unique<app::WindowGame>(options);
        if (!game_->Open(why)) GTEST_SKIP() << "no window: " << why;
        window_ = SDL_GL_GetCurrentWindow();
        ASSERT_NE(window_, nullptr);
        // The pointer into the window, so that it has the keyboard too (no window manager on Xvfb).
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(window_, &wx, &wy);
        x_->MoveTo(wx + 20, wy + 20);
        Frames(5);
    }
    void TearDown() override { game_.reset(); }
    void Frames(int n) {
        for (int i = 0; i < n && !game_->quit(); ++i) {
            game_->Frame(1);
            SDL_Delay(2);
        }
    }
    // Frames until `done` holds; false if it never does.
    bool FramesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kPatienceFrames && !game_->quit(); ++i) {
            if (done()) return true;
            game_->Frame(1);
            SDL_Delay(5);
        }
        return done();
    }
    void ClickCanvas(float canvasX, float canvasY) {
        int x = 0, y = 0, wx = 0, wy = 0;
        game_->CanvasToWindow(canvasX, canvasY, x, y);
        SDL_GetWindowPosition(window_, &wx, &wy);
        x_->MoveTo(wx + x, wy + y);
        // As a person clicks: not in a dialog's first moments, whose buttons take no click then.
        for (const Uint32 from = SDL_GetTicks(); SDL_GetTicks() - from < frontend::InputMapper::kShotGuardMs + 100;)
            Frames(1);
        x_->Button(1, true);
        Frames(3);
        x_->Button(1, false);
    }
    kit::PlayerController* Player() { return engine::Engine::FindFirst<kit::PlayerController>(); }
    kit::Weapon* Gun() {
        kit::PlayerController* player = Player();
        auto* rack = player ? player->sceneObject()->GetComponentInChildren<kit::WeaponRack>() : nullptr;
        return rack ? rack->CurrentWeapon() : nullptr;
    }
    // The shown button on the object of that name, where it is drawn; null while there is none.
    static engine::Button* ShownButton(const std::string& name) {
        engine::SceneObject* o = engine::Engine::Find(name);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    // Clicks the middle of a button's drawn rectangle.
    void ClickButton(const engine::Button& button) {
        const engine::CanvasRect r = button.ScreenRect();
        ClickCanvas(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Waits for the named button to take input and clicks it, as a person would: an ad or the
    // consent dialog that comes over the screen meanwhile is closed first.
    bool ClickWhenShown(const std::string& name) {
        for (int i = 0; i < 4 * kPatienceFrames && !game_->quit(); ++i) {
            for (const char* ad : {"AdConsentAccept", "AdCloseButton"})
                if (engine::Button* b = ShownButton(ad); b && present::ModalStack::TakesInput(b->sceneObject())) {
                    ClickButton(*b);
                    Frames(5);
                }
            engine::Button* b = ShownButton(name);
            if (b && b->interactable && present::ModalStack::TakesInput(b->sceneObject())) {
                Frames(40);  // a sliding panel settles first
                // A dialog that came up meanwhile (the first start's consent) is answered first.
                b = ShownButton(name);
                if (!b || !present::ModalStack::TakesInput(b->sceneObject())) continue;
                ClickButton(*b);
                Frames(3);
                return true;
            }
            Frames(1);
        }
        return false;
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<testsupport::XDriver> x_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<app::WindowGame> game_;
};

TEST_F(WindowTest, AClickOnAButtonsRectanglePressesItAndOnlyThere) {
    // A scene of nothing but the test's button: no menu under it, no dialog coming over it.
    engine::Engine::RegisterScene("WindowTest.Blank", [] {});
    Open("WindowTest.Blank");
    if (IsSkipped()) return;
    int presses = 0;
    engine::Operations::Register("WindowTest.Pressed", [&presses](const std::vector<engine::OpValue>&) {
        ++presses;
        return engine::OpResult::Ok();
    });
    auto* button = engine::Engine::CreateObject("TestButton")->AddComponent<engine::Button>();
    button->rect = {540, 300, 200, 80};
    button->operation = "WindowTest.Pressed";
    ClickCanvas(500, 340);  // beside it
    Frames(5);
    EXPECT_EQ(presses, 0);
    ClickCanvas(640, 340);
    EXPECT_TRUE(FramesUntil([&] { return presses == 1; })) << "presses: " << presses;
    Frames(5);
    EXPECT_EQ(presses, 1);
}

TEST_F(WindowTest, MouseTurnsTheCameraWWalksANumberKeyTakesUpThatWeaponAndEscapePauses) {
    Open("GamePlay");
    if (IsSkipped()) return;
    ASSERT_TRUE(ClickWhenShown("InstructionOk1")) << "the tutorial's first panel never showed";
    ASSERT_TRUE(FramesUntil([&] { return game_->mouseCaptured(); })) << "the level never took the pointer";
    kit::PlayerController* player = Player();
    ASSERT_NE(player, nullptr);
    engine::SceneObject* body = player->sceneObject();

    const engine::Vec3 facing = body->Forward();
    x_->MoveBy(120, 0);
    EXPECT_TRUE(FramesUntil([&] { return engine::Vec3::Dot(body->Forward(), facing) < 0.99f; }))
        << "the camera did not turn";

    const engine::Vec3 start = body->GetPosition();
    x_->Key("w", true);
    const bool walked = FramesUntil([&] {
        const engine::Vec3 d = body->GetPosition() - start;
        return std::hypot(d.x, d.z) > 0.5f;
    });
    x_->Key("w", false);
    EXPECT_TRUE(walked) << "W did not move the player";

    auto* weapons = body->GetComponentInChildren<kit::WeaponRack>();
    ASSERT_NE(weapons, nullptr);
    const int before = weapons->currentWeapon;
    const std::string other = before == 0 ? "2" : "1";
    x_->Key(other, true);
    x_->Key(other, false);
    EXPECT_TRUE(FramesUntil([&] { return weapons->currentWeapon == (before == 0 ? 1 : 0); }))
        << "weapon " << weapons->currentWeapon << " after the key, " << before << " before";

    // Escape pauses with the pause dialog shown and lets the pointer go; again, and play goes on.
    auto tap = [&](const char* key) {
        x_->Key(key, true);
        Frames(2);
        x_->Key(key, false);
    };
    tap("Escape");
    EXPECT_TRUE(FramesUntil([] {
        engine::SceneObject* dialog = engine::Engine::Find("PauseMenu");
        return engine::Time::timeScale() == 0 && dialog && dialog->activeInTree();
    })) << "Escape did not pause with the dialog up";
    EXPECT_TRUE(FramesUntil([&] { return !game_->mouseCaptured(); }));
    Frames(30);  // the dialog slides in
    tap("Escape");
    EXPECT_TRUE(FramesUntil([] { return engine::Time::timeScale() > 0 && !engine::Engine::Find("PauseMenu"); }))
        << "Escape did not resume";
}

// A game controller on SDL's virtual joystick, its buttons in SDL's controller order (A, B, X, Y,
// Back, Guide, Start, the sticks, the shoulders, then the D-pad), pressed and let go over frames.
class VirtualPad {
public:
    bool Attach(std::string& why) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
        if (!joystick_) why = std::string("no virtual pad: ") + SDL_GetError();
        return joystick_ != nullptr;
    }
    ~VirtualPad() {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    }
    void Set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// The game in a window with a virtual pad plugged in after it opens; the pad goes before the window does.
class PadWindowTest : public WindowTest {
protected:
    void OpenWithPad(const std::string& scene) {
        Open(scene);
        if (IsSkipped()) return;
        std::string why;
        pad_ = std::make_unique<VirtualPad>();
        if (!pad_->Attach(why)) GTEST_SKIP() << why;
    }
    void TearDown() override {
        pad_.reset();
        WindowTest::TearDown();
    }
    void Press(SDL_GameControllerButton button) {
        pad_->Set(button, true);
        Frames(2);
        pad_->Set(button, false);
        Frames(2);
    }
    std::unique_ptr<VirtualPad> pad_;
};

// The menus with a pad alone: the first start's consent dialog answered with A on its focused
// ACCEPT, the main menu's PLAY reached with the D-pad and pressed with A, the mouse then taking
// the focus away; in a level the tutorial's GOT IT pressed with A, Start pausing and resuming.
TEST_F(PadWindowTest, APadAloneAnswersTheConsentAndReachesAndPressesPlay) {
    OpenWithPad("MainMenu");
    if (IsSkipped()) return;
    ASSERT_TRUE(FramesUntil([] { return platform::Input::Current().padInHand; })) << "the pad was never seen";

    ASSERT_TRUE(FramesUntil([] {
        engine::Button* accept = ShownButton("AdConsentAccept");
        return accept && present::ModalStack::TakesInput(accept->sceneObject());
    })) << "no consent dialog on a first start";
    Frames(40);  // it slides in
    ASSERT_TRUE(FramesUntil([] { return present::Focus::Shown() == ShownButton("AdConsentAccept"); }))
        << "the focus is not on ACCEPT";
    Press(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(FramesUntil([] { return !present::ModalStack::Top(); })) << "A did not answer the consent";

    // The menu's focus starts on PLAY; down the column and back up with the D-pad.
    engine::Button* play = ShownButton("PlayButton");
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return present::Focus::Shown() == play; })) << "the menu's focus is not on PLAY";
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(present::Focus::Shown(), ShownButton("HelpButton"));
    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(present::Focus::Shown(), ShownButton("ResetButton"));
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    ASSERT_EQ(present::Focus::Shown(), play) << "the D-pad did not bring the focus back to PLAY";
    Press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(FramesUntil([] { return engine::Engine::ActiveScene() != "MainMenu"; }))
        << "A on PLAY left the menu where it was";

    // The mouse moving takes the focus away (the hints speak of the keys again).
    x_->MoveBy(30, 0);
    EXPECT_TRUE(FramesUntil([] { return present::Focus::Shown() == nullptr; })) << "the focus stayed with the mouse in hand";
}

TEST_F(PadWindowTest, APadPutsTheTutorialAwayWithAAndStartPausesTheLevelAndResumesIt) {
    OpenWithPad("GamePlay");
    if (IsSkipped()) return;
    // A on whatever the focus rests on: the first start's consent (ACCEPT), then the tutorial's GOT IT.
    bool panelAway = false;
    for (int i = 0; i < 4 * kPatienceFrames && !panelAway; ++i) {
        engine::Button* at = present::Focus::Shown();
        if (at && (at == ShownButton("AdConsentAccept") || at == ShownButton("InstructionOk1"))) {
            const bool tutorial = at == ShownButton("InstructionOk1");
            Frames(30);  // it slides in
            Press(SDL_CONTROLLER_BUTTON_A);
            panelAway = tutorial && FramesUntil([] { return !engine::Engine::Find("Instruction1"); });
        }
        Frames(1);
    }
    ASSERT_TRUE(panelAway) << "A on the focused GOT IT did not put the tutorial away";
    Frames(10);
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(FramesUntil([] {
        engine::SceneObject* dialog = engine::Engine::Find("PauseMenu");
        return engine::Time::timeScale() == 0 && dialog && dialog->activeInTree();
    })) << "Start did not pause";
    Frames(30);
    Press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(FramesUntil([] { return engine::Time::timeScale() > 0 && !engine::Engine::Find("PauseMenu"); }))
        << "Start again did not resume";
}

// Level 1 from the menu, by clicks alone: while the tutorial's panel shows the
// pointer is free and shows, a click on GOT IT puts the panel away and fires
// nothing, and the player who read it is still alive ten seconds later.
TEST_F(WindowTest, LevelOneFromTheMenuAClickOnGotItPutsThePanelAwayFiresNothingAndThePlayerLives) {
    Open("MainMenu");
    if (IsSkipped()) return;
    for (const char* step : {"PlayButton", "Level1", "PlayButton", "playButton", "SkipButton"}) {
        ASSERT_TRUE(ClickWhenShown(step)) << step << " never took a click; scene " << engine::Engine::ActiveScene();
        Frames(10);
    }
    ASSERT_TRUE(FramesUntil([] { return engine::Engine::ActiveScene() == "GamePlay" && ShownButton("InstructionOk1"); }))
        << "no tutorial in " << engine::Engine::ActiveScene();
    Frames(60);  // reading it, in its slow motion
    EXPECT_FALSE(game_->mouseCaptured()) << "the pointer is free over the panel";
    EXPECT_EQ(SDL_GetRelativeMouseMode(), SDL_FALSE);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE) << "and shows";
    kit::Weapon* gun = Gun();
    ASSERT_NE(gun, nullptr);
    const int rounds = gun->bulletsLeft;

    ClickButton(*ShownButton("InstructionOk1"));
    EXPECT_TRUE(FramesUntil([] { return !engine::Engine::Find("Instruction1"); })) << "the panel stayed";
    Frames(10);
    EXPECT_EQ(gun->bulletsLeft, rounds) << "the click on GOT IT fired the gun";
    EXPECT_TRUE(FramesUntil([&] { return game_->mouseCaptured(); })) << "play did not take the pointer back";

    Frames(600);  // ten seconds of steps
    ASSERT_NE(Player(), nullptr);
    EXPECT_FALSE(Player()->dead());
    EXPECT_GT(Player()->hitPoints, 0.0f);
}

// Five clicks pressed and let go a millisecond apart, all before the next
// step: five shots, as the gun's rate lets them go, and not one more. Enter
// puts the tutorial's panel away first (its default button).
TEST_F(WindowTest, FiveQuickClicksBetweenTwoStepsFireFiveShots) {
    Open("GamePlay");
    if (IsSkipped()) return;
    ASSERT_TRUE(FramesUntil([] { return ShownButton("InstructionOk1") != nullptr; }));
    Frames(30);
    x_->Key("Return", true);
    Frames(2);
    x_->Key("Return", false);
    ASSERT_TRUE(FramesUntil([] { return !engine::Engine::Find("Instruction1"); })) << "Enter did not press GOT IT";
    ASSERT_TRUE(FramesUntil([&] { return game_->mouseCaptured(); }));
    Frames(30);
    kit::Weapon* gun = Gun();
    ASSERT_NE(gun, nullptr);
    const int rounds = gun->bulletsLeft;
    ASSERT_GE(rounds, 6);
    for (int click = 0; click < 5; ++click) {
        x_->Button(1, true);
        SDL_Delay(1);
        x_->Button(1, false);
        SDL_Delay(1);
    }
    x_->Sync();
    SDL_Delay(50);  // every event at SDL's door before the next frame's step
    Frames(1);
    EXPECT_EQ(gun->bulletsLeft, rounds - 1) << "the first click fires at the first step";
    // A player's gun kicks the view in the window: up above where the player aims, and back once the shots stop.
    const auto climb = [&] { return std::asin(Player()->CameraForward().y) * 57.29578f + Player()->pitch(); };
    Frames(1);
    EXPECT_GT(climb(), 0.5f) << "the shot did not kick the view";
    Frames(120);  // two seconds: the gun fires every quarter of one
    EXPECT_EQ(gun->bulletsLeft, rounds - 5);
    EXPECT_NEAR(climb(), 0, 0.01f) << "the view did not settle";
}

// Fire moved to F on the settings panel, as a player does it: F fires, the left button no longer
// does; then F given to reload swaps the two, so F reloads and R fires, and nothing is on two keys.
TEST_F(WindowTest, FireReboundToFOnThePanelFiresOnFAndReloadTakingFSwaps) {
    Open("GamePlay");
    if (IsSkipped()) return;
    auto tap = [&](const char* key) {
        x_->Key(key, true);
        Frames(2);
        x_->Key(key, false);
        Frames(2);
    };
    ASSERT_TRUE(FramesUntil([] { return ShownButton("InstructionOk1") != nullptr; }));
    Frames(30);
    tap("Return");
    ASSERT_TRUE(FramesUntil([&] { return game_->mouseCaptured(); }));
    // Pause, SETTINGS, CONTROLS, the action's key button, then the key; BACK and Escape go back to play.
    auto rebind = [&](const char* action, const char* key) {
        tap("Escape");
        ASSERT_TRUE(ClickWhenShown("SettingsButton"));
        ASSERT_TRUE(ClickWhenShown("SettingsTabControls"));
        ASSERT_TRUE(ClickWhenShown(std::string("KeyButton") + action));
        ASSERT_TRUE(platform::Settings::Rebinding()) << "the key button does not wait for a key";
        tap(key);
        ASSERT_TRUE(ClickWhenShown("SettingsBackButton"));
        Frames(30);
        tap("Escape");
        ASSERT_TRUE(FramesUntil([&] { return game_->mouseCaptured(); })) << "play did not come back";
        Frames(20);
    };
    rebind("Fire", "f");
    if (HasFatalFailure()) return;
    EXPECT_EQ(platform::Settings::Key(platform::KeyAction::Fire), SDL_SCANCODE_F);
    kit::Weapon* gun = Gun();
    ASSERT_NE(gun, nullptr);
    const int rounds = gun->bulletsLeft;
    ASSERT_GE(rounds, 3);
    x_->Button(1, true);
    Frames(3);
    x_->Button(1, false);
    Frames(30);
    EXPECT_EQ(gun->bulletsLeft, rounds) << "the left button still fires";
    tap("f");
    EXPECT_TRUE(FramesUntil([&] { return gun->bulletsLeft == rounds - 1; })) << "F does not fire";

    rebind("Reload", "f");
    if (HasFatalFailure()) return;
    EXPECT_EQ(platform::Settings::Key(platform::KeyAction::Reload), SDL_SCANCODE_F);
    EXPECT_EQ(platform::Settings::Key(platform::KeyAction::Fire), SDL_SCANCODE_R) << "fire takes reload's old key";
    tap("f");
    EXPECT_TRUE(FramesUntil([&] { return gun->reloading(); })) << "F does not reload";
    EXPECT_EQ(gun->bulletsLeft, rounds - 1) << "F also fired";
    ASSERT_TRUE(FramesUntil([&] { return !gun->reloading(); }));
    const int full = gun->bulletsLeft;
    tap("r");
    EXPECT_TRUE(FramesUntil([&] { return gun->bulletsLeft == full - 1; })) << "R does not fire";
}

TEST_F(WindowTest, ClosingTheWindowEndsTheGameAndAnotherOpensAfter) {
    Open("SplashScreen");
    if (IsSkipped()) return;
    ASSERT_TRUE(x_->AskToClose(window_));
    EXPECT_TRUE(FramesUntil([&] { return game_->quit(); }));
    game_.reset();
    // Everything let go: a new game opens its window again.
    app::ConsoleOptions options;
    options.dataDir = folder_.Path().string();
    app::WindowGame again(options);
    std::string why;
    EXPECT_TRUE(again.Open(why)) << why;
}

// The bot at the controls of a real window: the player's mouse, parked in the
// window, steers nothing, and level 1 is won as in the headless run.
TEST(WindowAutoplay, TheBotWinsLevelOneInTheWindowWithTheHeadlessResult) {
    std::string why;
    auto x = testsupport::XDriver::Connect(why);
    if (!x) GTEST_SKIP() << why;
    testsupport::TempFolder folder;
    autoplay::RunOptions run;
    run.seed = 1;
    run.levels = 1;
    run.dataDir = folder.Path().string();
    std::ostringstream out;
    std::optional<autoplay::RunResult> watched = autoplay::RunAutoplayInWindow(run, out, why);
    if (!watched) GTEST_SKIP() << "no window: " << why;
    EXPECT_EQ(watched->exitCode, 0) << out.str();
    EXPECT_NE(out.str().find("autoplay level 1 won"), std::string::npos) << out.str();
    // The same table row as the headless game's run with that seed.
    std::string headless;
    const std::string command = std::string(ZT_BINARY_DIR) + "/src/zombietown --headless --autoplay --levels 1 --seed 1 --data-dir " +
                                (folder.Path() / "headless").string() + " 2>/dev/null";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) headless.append(buffer, n);
        ::pclose(pipe);
    }
    const size_t row = headless.find("autoplay     1  ");
    ASSERT_NE(row, std::string::npos) << headless.substr(0, 2000);
    const std::string line = headless.substr(row, headless.find('\n', row) - row);
    EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}

}  // namespace
