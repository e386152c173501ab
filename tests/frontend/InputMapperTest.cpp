// SDL events as the game's input: look with the player's sensitivity and
// inversion, the pointer on the canvas, clicks, wheel, number keys, the pause
// key, touch, presses let go before the step, confirm, a key taken by a
// rebind instead of acting, and the torch's key for the window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "frontend/InputMapper.h"
#include "platform/prefs/Preferences.h"
#include "platform/settings/Settings.h"

namespace {

using frontend::InputMapper;
using platform::Settings;

SDL_Event Key(SDL_Scancode code, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event Motion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

SDL_Event Button(Uint8 button, bool down, int x = 0, int y = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

InputMapper::Place Windowed(int width, int height, bool captured) {
    InputMapper::Place p;
    p.viewport = frontend::FitCanvas(width, height);
    p.windowWidth = width;
    p.windowHeight = height;
    p.captured = captured;
    return p;
}

TEST(InputMapper, CapturedMouseTurnsTheViewBySensitivityAndInversion) {
    struct Case {
        int sensitivity, invert;
        float lookX, lookY;  // for 100 counts right and 100 counts down
    };
    const Case cases[] = {{100, 0, 15, -15}, {200, 0, 30, -30}, {100, 1, 15, 15}, {10, 0, 1.5f, -1.5f}};
    for (const Case& c : cases) {
        Settings::Set(Settings::MouseSensitivity, c.sensitivity);
        Settings::Set(Settings::InvertLook, c.invert);
        InputMapper mapper;
        platform::InputFrame in;
        mapper.Handle(Motion(0, 0, 60, 60), Windowed(1280, 720, true), in);
        mapper.Handle(Motion(0, 0, 40, 40), Windowed(1280, 720, true), in);
        EXPECT_FLOAT_EQ(in.lookX, c.lookX) << c.sensitivity << " " << c.invert;
        EXPECT_FLOAT_EQ(in.lookY, c.lookY) << c.sensitivity << " " << c.invert;
        EXPECT_FALSE(in.pointer.present);
    }
}

TEST(InputMapper, FreePointerClicksOnTheCanvasAndCapturedButtonsFireAndAim) {
    InputMapper mapper;
    platform::InputFrame in;
    const auto free = Windowed(1920, 720, false);  // bars of 320 at the sides
    mapper.Handle(Motion(960, 360, 5, 5), free, in);
    EXPECT_TRUE(in.pointer.present);
    EXPECT_FLOAT_EQ(in.pointer.x, 640);
    EXPECT_EQ(in.lookX, 0);
    mapper.Handle(Button(SDL_BUTTON_LEFT, true, 330, 10), free, in);
    EXPECT_TRUE(in.pointer.down && in.pointer.pressed);
    EXPECT_FLOAT_EQ(in.pointer.x, 10);
    mapper.Handle(Button(SDL_BUTTON_LEFT, false, 330, 10), free, in);
    EXPECT_TRUE(in.pointer.released);
    EXPECT_FALSE(in.pointer.down);
    mapper.Hold(in, 1.0f / 60, false);
    EXPECT_FALSE(in.fire);  // a click on the menus is not a shot

    platform::InputFrame play;
    const auto captured = Windowed(1280, 720, true);
    mapper.Handle(Button(SDL_BUTTON_LEFT, true), captured, play);
    mapper.Handle(Button(SDL_BUTTON_RIGHT, true), captured, play);
    mapper.Hold(play, 1.0f / 60, true);
    EXPECT_TRUE(play.fire);
    EXPECT_TRUE(play.aim);
    EXPECT_FALSE(play.pointer.pressed);
    mapper.Handle(Button(SDL_BUTTON_LEFT, false), captured, play);
    mapper.Hold(play, 1.0f / 60, true);
    EXPECT_FALSE(play.fire);
    EXPECT_TRUE(play.aim);
}

TEST(InputMapper, KeysWheelAndTouch) {
    InputMapper mapper;
    platform::InputFrame in;
    const auto place = Windowed(1280, 720, true);
    mapper.Handle(Key(SDL_SCANCODE_ESCAPE), place, in);
    mapper.Handle(Key(SDL_SCANCODE_R), place, in);
    mapper.Handle(Key(SDL_SCANCODE_TAB), place, in);
    mapper.Handle(Key(SDL_SCANCODE_7), place, in);
    EXPECT_TRUE(in.pause);
    EXPECT_TRUE(in.reload);
    EXPECT_TRUE(in.autoFireToggle);
    EXPECT_EQ(in.weaponNumber, 7);
    platform::Input::Edit() = in;
    platform::Input::EndFrame();
    const platform::InputFrame& after = platform::Input::Current();
    EXPECT_FALSE(after.pause || after.reload || after.autoFireToggle || after.weaponNumber);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    mapper.Handle(wheel, place, in);
    EXPECT_EQ(in.weaponStep, 1);
    wheel.wheel.y = 1;
    mapper.Handle(wheel, place, in);
    EXPECT_EQ(in.weaponStep, -1);

    mapper.Handle(Key(SDL_SCANCODE_F11), place, in);
    EXPECT_TRUE(mapper.toggleFullscreen);

    EXPECT_FALSE(in.touchSeen);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    mapper.Handle(finger, place, in);
    EXPECT_TRUE(in.touchSeen);
    EXPECT_TRUE(in.pointer.pressed);
    EXPECT_FLOAT_EQ(in.pointer.x, 640);
    EXPECT_FLOAT_EQ(in.pointer.y, 180);
}

SDL_Event Trigger(float share) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    e.caxis.value = static_cast<Sint16>(share * 32767);
    return e;
}

SDL_Event PadButton(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

SDL_Event Finger(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.5f;
    return e;
}

// Presses and releases that all come between two steps: each press counts once at the step, in play
// as a shot, on the menus as a click that still presses a button.
TEST(InputMapper, PressesLetGoBeforeTheStepStillCount) {
    struct Case {
        const char* name;
        bool captured;
        std::vector<SDL_Event> events;
        int firePresses;
        bool fireHeld, clicked;
    };
    const auto clicks = [](int n) {
        std::vector<SDL_Event> e;
        for (int i = 0; i < n; ++i) {
            e.push_back(Button(SDL_BUTTON_LEFT, true, 640, 360));
            e.push_back(Button(SDL_BUTTON_LEFT, false, 640, 360));
        }
        return e;
    };
    const Case cases[] = {
        {"five quick clicks in play", true, clicks(5), 5, false, false},
        {"a click held over the step", true, {Button(SDL_BUTTON_LEFT, true)}, 1, true, false},
        {"a quick click on the menus", false, clicks(1), 0, false, true},
        {"three quick trigger pulls", true, {Trigger(1), Trigger(0), Trigger(1), Trigger(0), Trigger(1), Trigger(0)}, 3, false, false},
        {"a trigger pulled over a dialog", false, {Trigger(1), Trigger(0)}, 0, false, false},
        {"a quick tap", false, {Finger(true), Finger(false)}, 0, false, true},
    };
    for (const Case& c : cases) {
        InputMapper mapper;
        platform::InputFrame in;
        const auto place = Windowed(1280, 720, c.captured);
        for (const SDL_Event& e : c.events) mapper.Handle(e, place, in);
        mapper.Hold(in, 1.0f / 60, c.captured);
        EXPECT_EQ(in.firePresses, c.firePresses) << c.name;
        EXPECT_EQ(in.fire, c.fireHeld) << c.name;
        EXPECT_EQ(in.pointer.pressed && in.pointer.released && !in.pointer.down, c.clicked) << c.name;
    }
}

TEST(InputMapper, APressBegunOnADialogAndHeldIntoPlayNeitherFiresNorAims) {
    InputMapper mapper;
    platform::InputFrame in;
    mapper.Handle(Button(SDL_BUTTON_LEFT, true, 640, 360), Windowed(1280, 720, false), in);
    mapper.Handle(Button(SDL_BUTTON_RIGHT, true, 640, 360), Windowed(1280, 720, false), in);
    mapper.Handle(Trigger(1), Windowed(1280, 720, false), in);
    mapper.Hold(in, 1.0f / 60, true);  // the dialog went, play took the pointer, the buttons still down
    mapper.Handle(Trigger(0.9f), Windowed(1280, 720, true), in);  // the same pull, still held
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_FALSE(in.fire);
    EXPECT_FALSE(in.aim);
    EXPECT_EQ(in.firePresses, 0);
    mapper.Handle(Trigger(0), Windowed(1280, 720, true), in);
    mapper.Handle(Trigger(1), Windowed(1280, 720, true), in);  // a fresh pull in play
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_TRUE(in.fire);
    EXPECT_EQ(in.firePresses, 1);
}

// A dialog that comes up over the fight (the level lost) has the pointer where the aim was: a left click
// that follows at once was a shot, and must not press the dialog's HOME or RETRY under the pointer.
TEST(InputMapper, AClickJustAfterADialogCameUpIsNotAChoiceOnIt) {
    struct Case {
        const char* name;
        uint32_t pressAt;  // milliseconds after the dialog came up, the release 50 later
        bool clicks;
    };
    for (const Case c : {Case{"at once", 0, false}, Case{"just inside", InputMapper::kShotGuardMs - 1, false},
                         Case{"after the guard", InputMapper::kShotGuardMs, true}, Case{"much later", 3000, true}}) {
        InputMapper mapper;
        const auto free = Windowed(1280, 720, false);
        mapper.HoldClicksFrom(10000);
        platform::InputFrame in;
        SDL_Event press = Button(SDL_BUTTON_LEFT, true, 900, 480), release = Button(SDL_BUTTON_LEFT, false, 900, 480);
        press.button.timestamp = 10000 + c.pressAt;
        release.button.timestamp = press.button.timestamp + 50;
        mapper.Handle(press, free, in);
        EXPECT_EQ(in.pointer.pressed, c.clicks) << c.name;
        mapper.Handle(release, free, in);
        EXPECT_EQ(in.pointer.released, c.clicks) << c.name;
        EXPECT_FLOAT_EQ(in.pointer.x, 900) << c.name << ": the pointer still follows";
        mapper.Hold(in, 1.0f / 60, false);
        EXPECT_FALSE(in.fire) << c.name;
    }
    // With no dialog come up (a menu), a click is a click whenever it comes.
    InputMapper menus;
    platform::InputFrame in;
    menus.Handle(Button(SDL_BUTTON_LEFT, true, 640, 360), Windowed(1280, 720, false), in);
    EXPECT_TRUE(in.pointer.pressed);
}

// Which changes of the top dialog hold the next click: one coming up over play, a menu, a result or an ad
// does; one opened from another dialog (the pause's settings, a settings tab) is the player's own answer to
// a click and does not; neither does the same dialog staying, nor none.
TEST(InputMapper, ADialogComingUpHoldsClicksButOneOpenedFromAnotherDoesNot) {
    using Kind = engine::ModalLayer::Kind;
    engine::ModalLayer pause, settings, tab, guide, failed, ad;
    for (auto [layer, kind] : {std::pair{&pause, Kind::Dialog}, {&settings, Kind::Dialog}, {&tab, Kind::Dialog},
                               {&guide, Kind::Guide}, {&failed, Kind::Result}, {&ad, Kind::Ad}})
        layer->kind = kind;
    struct Case {
        const char* name;
        std::vector<const engine::ModalLayer*> tops;  // told a frame each, 16 ms apart; the click after the last
        bool clicks;
    };
    const std::vector<Case> cases{
        {"the level lost over play", {nullptr, &failed}, false},
        {"the pause over play", {nullptr, &pause}, false},
        {"the pause over the tutorial", {&guide, &pause}, false},
        {"an ad over the pause", {&pause, &ad}, false},
        {"settings opened from the pause", {&pause, &settings}, true},
        {"a tab opened from settings", {&settings, &tab}, true},
        {"back from settings to the pause", {&settings, &pause}, true},
        {"the same dialog staying", {&failed, &failed}, true},
        {"no dialog", {nullptr, nullptr}, true},
        {"the pause again after play", {&pause, nullptr, &pause}, false},
    };
    for (const Case& c : cases) {
        InputMapper mapper;
        uint32_t ticks = 10000;
        // The first top is the state the mapper has known for long: its own hold is over by the click.
        mapper.TopDialog(c.tops.front(), ticks - 2 * InputMapper::kShotGuardMs);
        for (size_t i = 1; i < c.tops.size(); ++i) mapper.TopDialog(c.tops[i], ticks += 16);
        platform::InputFrame in;
        SDL_Event press = Button(SDL_BUTTON_LEFT, true, 640, 360);
        press.button.timestamp = ticks + 100;
        mapper.Handle(press, Windowed(1280, 720, false), in);
        EXPECT_EQ(in.pointer.pressed, c.clicks) << c.name;
    }
}

TEST(InputMapper, EnterSpaceAndAPadsAConfirmButAltEnterIsTheFullscreenSwitch) {
    for (const SDL_Event& e : {Key(SDL_SCANCODE_RETURN), Key(SDL_SCANCODE_KP_ENTER), Key(SDL_SCANCODE_SPACE),
                               PadButton(SDL_CONTROLLER_BUTTON_A)}) {
        InputMapper mapper;
        platform::InputFrame in;
        mapper.Handle(e, Windowed(1280, 720, false), in);
        EXPECT_TRUE(in.confirm) << e.type;
    }
    InputMapper mapper;
    platform::InputFrame in;
    SDL_Event altEnter = Key(SDL_SCANCODE_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    mapper.Handle(altEnter, Windowed(1280, 720, false), in);
    EXPECT_FALSE(in.confirm);
    EXPECT_TRUE(mapper.toggleFullscreen);
    platform::Input::Edit().confirm = true;
    platform::Input::Edit().firePresses = 4;
    platform::Input::EndFrame();
    EXPECT_FALSE(platform::Input::Current().confirm);
    EXPECT_EQ(platform::Input::Current().firePresses, 0);
}

TEST(InputMapper, ARebindTakesTheKeyInsteadOfItsAction) {
    InputMapper mapper;
    platform::InputFrame in;
    Settings::BeginRebind(platform::KeyAction::Reload);
    mapper.Handle(Key(SDL_SCANCODE_T), Windowed(1280, 720, false), in);
    EXPECT_FALSE(in.reload);
    EXPECT_EQ(Settings::Key(platform::KeyAction::Reload), SDL_SCANCODE_T);
    mapper.Handle(Key(SDL_SCANCODE_R), Windowed(1280, 720, false), in);
    EXPECT_FALSE(in.reload);  // R is no longer the reload key
    mapper.Handle(Key(SDL_SCANCODE_T), Windowed(1280, 720, false), in);
    EXPECT_TRUE(in.reload);

    // Escape during a rebind cancels it and does not pause.
    platform::InputFrame second;
    Settings::BeginRebind(platform::KeyAction::Forward);
    mapper.Handle(Key(SDL_SCANCODE_ESCAPE), Windowed(1280, 720, false), second);
    EXPECT_FALSE(second.pause);
    EXPECT_FALSE(Settings::Rebinding());
    EXPECT_EQ(Settings::Key(platform::KeyAction::Forward), SDL_SCANCODE_W);
}

// Every action through its binding: fire moved to F fires on F and no longer on the left button,
// which then clicks only the menus; F then given to reload swaps, so F reloads and R fires.
TEST(InputMapper, FireReboundToFFiresOnFAndNotOnTheLeftButton) {
    using platform::KeyAction;
    const auto play = Windowed(1280, 720, true);
    Settings::Bind(KeyAction::Fire, SDL_SCANCODE_F);
    {
        InputMapper mapper;
        platform::InputFrame in;
        mapper.Handle(Button(SDL_BUTTON_LEFT, true), play, in);
        mapper.Hold(in, 1.0f / 60, true);
        EXPECT_EQ(in.firePresses, 0);
        EXPECT_FALSE(in.fire);
        mapper.Handle(Button(SDL_BUTTON_LEFT, false), play, in);
        mapper.Handle(Key(SDL_SCANCODE_F), play, in);
        mapper.Hold(in, 1.0f / 60, true);
        EXPECT_EQ(in.firePresses, 1);
        EXPECT_TRUE(in.fire);
        mapper.Handle(Key(SDL_SCANCODE_F, false), play, in);
        mapper.Hold(in, 1.0f / 60, true);
        EXPECT_FALSE(in.fire);
    }
    Settings::Bind(KeyAction::Reload, SDL_SCANCODE_F);
    InputMapper mapper;
    platform::InputFrame in;
    mapper.Handle(Key(SDL_SCANCODE_F), play, in);
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_TRUE(in.reload);
    EXPECT_EQ(in.firePresses, 0) << "F is reload's alone";
    EXPECT_FALSE(in.fire);
    platform::InputFrame second;
    mapper.Handle(Key(SDL_SCANCODE_F, false), play, second);
    mapper.Handle(Key(SDL_SCANCODE_R), play, second);
    mapper.Hold(second, 1.0f / 60, true);
    EXPECT_EQ(second.firePresses, 1);
    EXPECT_FALSE(second.reload);
}

// Each edge action from the code bound to it, on the keys, the mouse and the pad; Escape and Start
// pause whatever is bound.
TEST(InputMapper, EveryEdgeActionComesFromItsBinding) {
    using platform::KeyAction;
    Settings::Bind(KeyAction::NextWeapon, SDL_SCANCODE_E);
    Settings::Bind(KeyAction::PreviousWeapon, Settings::kMouseX1);
    Settings::Bind(KeyAction::Weapon2, Settings::kWheelDown);  // the wheel's notch, the old next weapon
    Settings::BindPad(KeyAction::Weapon3, SDL_CONTROLLER_BUTTON_DPAD_UP);
    struct Case {
        const char* name;
        SDL_Event event;
        bool (*acted)(const platform::InputFrame&);
    };
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    const Case cases[] = {
        {"E: next", Key(SDL_SCANCODE_E), [](const platform::InputFrame& f) { return f.weaponStep == 1; }},
        {"X1: previous", Button(SDL_BUTTON_X1, true), [](const platform::InputFrame& f) { return f.weaponStep == -1; }},
        {"wheel: weapon 2", wheel, [](const platform::InputFrame& f) { return f.weaponNumber == 2 && f.weaponStep == 0; }},
        {"D-up: weapon 3", PadButton(SDL_CONTROLLER_BUTTON_DPAD_UP), [](const platform::InputFrame& f) { return f.weaponNumber == 3; }},
        {"9: weapon 9", Key(SDL_SCANCODE_9), [](const platform::InputFrame& f) { return f.weaponNumber == 9; }},
        {"P: pause", Key(SDL_SCANCODE_P), [](const platform::InputFrame& f) { return f.pause; }},
        {"Escape: pause", Key(SDL_SCANCODE_ESCAPE), [](const platform::InputFrame& f) { return f.pause; }},
        {"Start: pause or resume", PadButton(SDL_CONTROLLER_BUTTON_START), [](const platform::InputFrame& f) { return f.padStart; }},
        {"pad X: reload", PadButton(SDL_CONTROLLER_BUTTON_X), [](const platform::InputFrame& f) { return f.reload; }},
        {"pad RB: next", PadButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), [](const platform::InputFrame& f) { return f.weaponStep == 1; }},
    };
    for (const Case& c : cases) {
        InputMapper mapper;
        platform::InputFrame in;
        mapper.Handle(c.event, Windowed(1280, 720, true), in);
        EXPECT_TRUE(c.acted(in)) << c.name;
    }
}

// The torch's key (F until rebound) is an edge for the window, in play only; the game's input never sees it.
TEST(InputMapper, TheTorchKeyIsAnEdgeInPlayFromItsBinding) {
    using platform::KeyAction;
    struct Case {
        const char* name;
        SDL_Scancode key;
        bool captured;
        bool toggles;
    };
    const Case cases[] = {
        {"F in play", SDL_SCANCODE_F, true, true},
        {"F on a menu", SDL_SCANCODE_F, false, false},
        {"T, rebound, in play", SDL_SCANCODE_T, true, true},
        {"F after the rebind", SDL_SCANCODE_F, true, false},
    };
    for (const Case& c : cases) {
        if (c.key == SDL_SCANCODE_T) Settings::Bind(KeyAction::Torch, SDL_SCANCODE_T);
        InputMapper mapper;
        platform::InputFrame in;
        mapper.Handle(Key(c.key), Windowed(1280, 720, c.captured), in);
        mapper.Hold(in, 1.0f / 60, c.captured);
        EXPECT_EQ(mapper.toggleTorch, c.toggles) << c.name;
        EXPECT_FALSE(in.fire || in.reload || in.pause || in.weaponNumber || in.weaponStep) << c.name;
    }
}

TEST(InputMapper, WalkHalvesThePaceAndAMouseButtonOrPadButtonCanBeBound) {
    using platform::KeyAction;
    Settings::Bind(KeyAction::Forward, Settings::kMouseMiddle);
    InputMapper mapper;
    platform::InputFrame in;
    const auto play = Windowed(1280, 720, true);
    mapper.Handle(Button(SDL_BUTTON_MIDDLE, true), play, in);
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_FLOAT_EQ(in.moveY, 1);
    mapper.Handle(PadButton(SDL_CONTROLLER_BUTTON_LEFTSTICK), play, in);  // the pad's walk
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_FLOAT_EQ(in.moveY, 0.5f);
}

TEST(InputMapper, ARebindTakesAMouseButtonOrAPadButtonAndTheClickPressesNothing) {
    using platform::KeyAction;
    InputMapper mapper;
    platform::InputFrame in;
    Settings::BeginRebind(KeyAction::Reload);
    mapper.Handle(Button(SDL_BUTTON_RIGHT, true, 640, 360), Windowed(1280, 720, false), in);
    EXPECT_FALSE(Settings::Rebinding());
    EXPECT_EQ(Settings::Key(KeyAction::Reload), Settings::kMouseRight);
    EXPECT_EQ(Settings::Key(KeyAction::Aim), SDL_SCANCODE_R) << "aim takes reload's old key";
    EXPECT_FALSE(in.pointer.pressed);

    Settings::BeginRebind(KeyAction::Fire, true);
    mapper.Handle(Key(SDL_SCANCODE_G), Windowed(1280, 720, false), in);  // a key does not answer the pad's wait
    mapper.Handle(PadButton(SDL_CONTROLLER_BUTTON_A), Windowed(1280, 720, false), in);
    EXPECT_FALSE(Settings::Rebinding());
    EXPECT_FALSE(in.confirm) << "the A that answers the wait presses no dialog button";
    EXPECT_EQ(Settings::PadButton(KeyAction::Fire), SDL_CONTROLLER_BUTTON_A);
}

SDL_Event Stick(SDL_GameControllerAxis axis, float share) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(share * 32767);
    return e;
}

// The look by device: 100 mouse counts right and down, then a second of the right stick full right
// and down, with each device's speed and inversion, aiming's share and aim assist over a target.
TEST(InputMapper, EachDeviceLooksAtItsOwnSpeedAndInversionSlowedWhileAimingAndByAimAssist) {
    struct Case {
        const char* name;
        std::vector<std::pair<Settings::Id, int>> settings;
        bool aiming, onTarget;
        float mouseX, mouseY, padX, padY;
    };
    const Case cases[] = {
        {"defaults", {}, false, false, 15, -15, 160, -160},
        {"the pad follows the mouse until set", {{Settings::MouseSensitivity, 200}, {Settings::InvertLook, 1}}, false, false, 30, 30, 320, 320},
        {"each its own", {{Settings::PadLookSpeed, 50}, {Settings::PadInvertLook, 1}}, false, false, 15, -15, 80, 80},
        {"aiming at half", {{Settings::AimLookSpeed, 50}}, true, false, 7.5f, -7.5f, 80, -80},
        {"assist on the pad only", {}, false, true, 15, -15, 72, -72},
        {"assist on the mouse too", {{Settings::MouseAimAssist, 1}, {Settings::PadAimAssist, 0}}, false, true, 6.75f, -6.75f, 160, -160},
    };
    for (const Case& c : cases) {
        platform::Preferences::Use(nullptr);  // a first start's settings
        for (const auto& [id, value] : c.settings) Settings::Set(id, value);
        InputMapper mapper;
        mapper.onTarget = c.onTarget;
        const auto play = Windowed(1280, 720, true);
        platform::InputFrame in;
        if (c.aiming) mapper.Handle(Button(SDL_BUTTON_RIGHT, true), play, in);
        mapper.Handle(Motion(0, 0, 100, 100), play, in);
        EXPECT_FLOAT_EQ(in.lookX, c.mouseX) << c.name;
        EXPECT_FLOAT_EQ(in.lookY, c.mouseY) << c.name;
        platform::InputFrame pad;
        mapper.Handle(Stick(SDL_CONTROLLER_AXIS_RIGHTX, 1), play, pad);
        mapper.Handle(Stick(SDL_CONTROLLER_AXIS_RIGHTY, 1), play, pad);
        mapper.Hold(pad, 1, true);
        EXPECT_NEAR(pad.lookX, c.padX, 0.01f) << c.name;
        EXPECT_NEAR(pad.lookY, c.padY, 0.01f) << c.name;
        EXPECT_EQ(pad.aim, c.aiming) << c.name;
    }
}

TEST(InputMapper, ToggledAimingRaisesTheSightsOnOnePressAndLowersThemOnTheNext) {
    Settings::Set(Settings::AimToggle, 1);
    InputMapper mapper;
    const auto play = Windowed(1280, 720, true);
    platform::InputFrame in;
    mapper.Handle(Button(SDL_BUTTON_RIGHT, true), play, in);
    mapper.Handle(Button(SDL_BUTTON_RIGHT, false), play, in);
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_TRUE(in.aim) << "up after the press is let go";
    mapper.Handle(Trigger(0), play, in);
    SDL_Event leftTrigger = Trigger(1);
    leftTrigger.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    mapper.Handle(leftTrigger, play, in);  // the pad's aim toggles the same sights
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_FALSE(in.aim);
    mapper.Handle(Button(SDL_BUTTON_RIGHT, true), Windowed(1280, 720, false), in);  // on a dialog: no toggle
    mapper.Hold(in, 1.0f / 60, true);
    EXPECT_FALSE(in.aim);
}

}  // namespace
