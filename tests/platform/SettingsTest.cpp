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
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a) keys.insert(Settings::BindingKey(static_cast<KeyAction>(a)));
    EXPECT_EQ(keys.size(), static_cast<size_t>(Settings::IdCount) + static_cast<size_t>(KeyAction::Count));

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
