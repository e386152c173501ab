// The player's settings over the preference store: defaults on a first start,
// damaged values read back in range, steps and flags, key bindings and rebinding.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string_view>

#include "platform/prefs/Preferences.h"
#include "platform/settings/Settings.h"

namespace {

using platform::KeyAction;
using platform::Preferences;
using platform::Settings;

TEST(Settings, StoredValuesReadBackWithinRange) {
    struct Case {
        Settings::Id id;
        std::optional<int> stored;  // nullopt: never stored
        int expected;
    };
    const Case cases[] = {
        {Settings::MouseSensitivity, std::nullopt, 100}, {Settings::MouseSensitivity, -50, 10},
        {Settings::MouseSensitivity, 1'000'000, 400},    {Settings::FieldOfView, std::nullopt, 70},
        {Settings::FieldOfView, 5, 50},                  {Settings::FieldOfView, 90, 90},
        {Settings::InvertLook, 7, 1},                    {Settings::MasterVolume, -1, 0},
        {Settings::MusicVolume, std::nullopt, 60},       {Settings::Fullscreen, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Preferences::Use(nullptr);
        if (c.stored) Preferences::SetInt(Settings::Range(c.id).key, *c.stored);
        EXPECT_EQ(Settings::Get(c.id), c.expected) << Settings::Range(c.id).key << " stored " << c.stored.value_or(-999);
    }
}

TEST(Settings, EachSettingHasItsOwnKeyAndStepsStopAtTheEnds) {
    std::set<std::string_view> keys;
    for (int i = 0; i < Settings::IdCount; ++i) keys.insert(Settings::Range(static_cast<Settings::Id>(i)).key);
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a) {
        keys.insert(Settings::BindingKey(static_cast<KeyAction>(a)));
        keys.insert(Settings::PadBindingKey(static_cast<KeyAction>(a)));
    }
    EXPECT_EQ(keys.size(), static_cast<size_t>(Settings::IdCount) + 2 * static_cast<size_t>(KeyAction::Count));

    Settings::Change(Settings::FieldOfView, 2);
    EXPECT_EQ(Preferences::GetInt("SettingsFieldOfView"), 80);
    Settings::Change(Settings::FieldOfView, 100);
    EXPECT_EQ(Settings::Get(Settings::FieldOfView), 110);
    Settings::Change(Settings::MasterVolume, -100);
    EXPECT_EQ(Settings::Get(Settings::MasterVolume), 0);
    Settings::Change(Settings::InvertLook, 1);
    EXPECT_EQ(Settings::Get(Settings::InvertLook), 1);
    Settings::Change(Settings::InvertLook, -1);  // a flag toggles whichever way it is stepped
    EXPECT_EQ(Settings::Get(Settings::InvertLook), 0);
}

// The render scale reads as the quality's own until it is set; choosing a quality sets the scale to
// that quality's, which the player may then tune.
TEST(Settings, TheRenderScaleFollowsTheQualityUntilTuned) {
    EXPECT_EQ(Settings::Get(Settings::GraphicsQuality), 2);  // high before the probe has picked
    EXPECT_EQ(Settings::Get(Settings::RenderScale), 100);
    struct Step {
        const char* what;
        Settings::Id id;
        int steps;
        int quality, scale;
    };
    const Step steps[] = {
        {"down to medium", Settings::GraphicsQuality, -1, 1, 75},
        {"down to low", Settings::GraphicsQuality, -1, 0, 50},
        {"no lower", Settings::GraphicsQuality, -1, 0, 50},
        {"tuned up", Settings::RenderScale, 2, 0, 70},
        {"tuned past the top", Settings::RenderScale, 9, 0, 100},
        {"back to high", Settings::GraphicsQuality, 2, 2, 100},
        {"tuned down", Settings::RenderScale, -6, 2, 50},
    };
    for (const Step& s : steps) {
        Settings::Change(s.id, s.steps);
        EXPECT_EQ(Settings::Get(Settings::GraphicsQuality), s.quality) << s.what;
        EXPECT_EQ(Settings::Get(Settings::RenderScale), s.scale) << s.what;
    }
    Preferences::Use(nullptr);
    Preferences::SetInt("SettingsGraphicsQuality", 1);  // stored by a probe, no scale yet
    EXPECT_EQ(Settings::Get(Settings::RenderScale), 75);
    Preferences::SetInt("SettingsRenderScale", 20);  // hand-edited
    EXPECT_EQ(Settings::Get(Settings::RenderScale), 50);
    Preferences::SetInt("SettingsGraphicsQuality", -4);
    EXPECT_EQ(Settings::Get(Settings::GraphicsQuality), 0);
}

TEST(Settings, BindingAKeyInUseSwapsTheTwoActions) {
    EXPECT_EQ(Settings::Key(KeyAction::Forward), 26);  // W
    EXPECT_EQ(Settings::Key(KeyAction::Reload), 21);   // R
    Settings::Bind(KeyAction::Forward, 21);
    EXPECT_EQ(Settings::Key(KeyAction::Forward), 21);
    EXPECT_EQ(Settings::Key(KeyAction::Reload), 26);

    // Keys that cannot be bound leave the binding as it was: nothing, Escape (it pauses), beyond the keyboard.
    for (int bad : {0, -3, 41, 232, 5000}) {
        Settings::Bind(KeyAction::Left, bad);
        EXPECT_EQ(Settings::Key(KeyAction::Left), 4) << bad;
    }
    Preferences::SetInt("SettingsKeyLeft", 41);  // hand-edited
    EXPECT_EQ(Settings::Key(KeyAction::Left), 4);
}

// The binding table as a first start has it: every action on a key of its own, the keys that were
// bound before where they were, fire and aim on the mouse, each pad button on one action at most.
TEST(Settings, EveryActionHasADefaultOfItsOwnAndTheOldKeysKeepTheirMeaning) {
    std::set<int> keys, pads;
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a) {
        const auto action = static_cast<KeyAction>(a);
        EXPECT_TRUE(keys.insert(Settings::Key(action)).second) << Settings::ActionName(action);
        EXPECT_TRUE(Settings::Bindable(Settings::Key(action))) << Settings::ActionName(action);
        EXPECT_NE(Settings::KeyName(Settings::Key(action)), "?") << Settings::ActionName(action);
        const int pad = Settings::PadButton(action);
        if (pad != Settings::kNone) {
            EXPECT_TRUE(pads.insert(pad).second) << Settings::ActionName(action);
        }
    }
    struct Case {
        KeyAction action;
        std::string_view key;
        int code, pad;
    };
    const Case cases[] = {
        {KeyAction::Forward, "SettingsKeyForward", 26, Settings::kNone},
        {KeyAction::Reload, "SettingsKeyReload", 21, 2},
        {KeyAction::AutoFire, "SettingsKeyAutoFire", 43, 4},
        {KeyAction::Fire, "SettingsKeyFire", Settings::kMouseLeft, Settings::kPadRightTrigger},
        {KeyAction::Aim, "SettingsKeyAim", Settings::kMouseRight, Settings::kPadLeftTrigger},
        {KeyAction::NextWeapon, "SettingsKeyNextWeapon", Settings::kWheelDown, 10},
        {KeyAction::Weapon1, "SettingsKeyWeapon1", 30, Settings::kNone},
        {KeyAction::Weapon9, "SettingsKeyWeapon9", 38, Settings::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Settings::BindingKey(c.action), c.key);
        EXPECT_EQ(Settings::Key(c.action), c.code) << c.key;
        EXPECT_EQ(Settings::PadButton(c.action), c.pad) << c.key;
    }
    EXPECT_EQ(Settings::KeyName(Settings::kMouseLeft), "Mouse L");
    EXPECT_EQ(Settings::PadButtonName(Settings::kPadRightTrigger), "RT");
    EXPECT_EQ(Settings::PadButtonName(Settings::kNone), "-");
}

// Rebinding fire to F, then F to reload: each time the action that had the code takes the other's
// old one, so no code ever names two actions; keys, mouse buttons and pad buttons alike.
TEST(Settings, RebindingSwapsAndNeverDoublesAcrossKeysMouseAndPad) {
    constexpr int kF = 9;
    Settings::Bind(KeyAction::Fire, kF);
    EXPECT_EQ(Settings::Key(KeyAction::Fire), kF);
    Settings::Bind(KeyAction::Reload, kF);
    EXPECT_EQ(Settings::Key(KeyAction::Reload), kF);
    EXPECT_EQ(Settings::Key(KeyAction::Fire), 21) << "fire takes reload's R, it is not left on F too";
    Settings::Bind(KeyAction::Walk, Settings::kMouseLeft);  // nobody had it: nobody changes
    EXPECT_EQ(Settings::Key(KeyAction::Fire), 21);
    Settings::Bind(KeyAction::Aim, 30);  // weapon 1's key: weapon 1 takes the right button
    EXPECT_EQ(Settings::Key(KeyAction::Weapon1), Settings::kMouseRight);
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a)
        for (int b = a + 1; b < static_cast<int>(KeyAction::Count); ++b)
            EXPECT_NE(Settings::Key(static_cast<KeyAction>(a)), Settings::Key(static_cast<KeyAction>(b)))
                << Settings::ActionName(static_cast<KeyAction>(a)) << " and " << Settings::ActionName(static_cast<KeyAction>(b));

    Settings::BindPad(KeyAction::Fire, 2);  // X, reload's: reload takes the right trigger
    EXPECT_EQ(Settings::PadButton(KeyAction::Fire), 2);
    EXPECT_EQ(Settings::PadButton(KeyAction::Reload), Settings::kPadRightTrigger);
    Settings::BindPad(KeyAction::Weapon3, 2);  // weapon 3 had none: fire has none now
    EXPECT_EQ(Settings::PadButton(KeyAction::Fire), Settings::kNone);
    // Escape and F11 on the keys, B and Start on the pad stay what they are.
    for (int fixed : {Settings::kEscape, Settings::kF11, 0, 246, 300}) {
        Settings::Bind(KeyAction::Pause, fixed);
        EXPECT_EQ(Settings::Key(KeyAction::Pause), 19) << fixed;
    }
    for (int fixed : {Settings::kPadB, Settings::kPadStart, 21, 99, Settings::kNone}) {
        Settings::BindPad(KeyAction::NextWeapon, fixed);
        EXPECT_EQ(Settings::PadButton(KeyAction::NextWeapon), 10) << fixed;
    }
    Preferences::SetInt("SettingsPadAim", Settings::kPadStart);  // hand-edited
    EXPECT_EQ(Settings::PadButton(KeyAction::Aim), Settings::kPadLeftTrigger);
}

TEST(Settings, APadRebindTakesAPadButtonAndBCancels) {
    Settings::BeginRebind(KeyAction::Walk, true);
    EXPECT_TRUE(Settings::RebindingPad());
    Settings::FinishRebind(20);  // a key does not answer a pad's wait
    EXPECT_EQ(Settings::Rebinding(), KeyAction::Walk);
    Settings::FinishPadRebind(Settings::kPadB);
    EXPECT_FALSE(Settings::Rebinding());
    EXPECT_EQ(Settings::PadButton(KeyAction::Walk), 7);
    Settings::BeginRebind(KeyAction::Walk, true);
    Settings::FinishPadRebind(3);  // Y
    EXPECT_EQ(Settings::PadButton(KeyAction::Walk), 3);
    EXPECT_EQ(Settings::PadButtonName(3), "Y");
}

TEST(Settings, RebindTakesTheNextKeyAndEscapeCancels) {
    EXPECT_FALSE(Settings::Rebinding());
    Settings::BeginRebind(KeyAction::AutoFire);
    ASSERT_EQ(Settings::Rebinding(), KeyAction::AutoFire);
    Settings::FinishRebind(41);
    EXPECT_FALSE(Settings::Rebinding());
    EXPECT_EQ(Settings::Key(KeyAction::AutoFire), 43);

    Settings::BeginRebind(KeyAction::AutoFire);
    Settings::FinishRebind(20);  // Q
    EXPECT_FALSE(Settings::Rebinding());
    EXPECT_EQ(Settings::Key(KeyAction::AutoFire), 20);
    EXPECT_EQ(Settings::KeyName(Settings::Key(KeyAction::AutoFire)), "Q");
    Settings::FinishRebind(22);  // no rebind waiting: nothing changes
    EXPECT_EQ(Settings::Key(KeyAction::AutoFire), 20);
}

}  // namespace
