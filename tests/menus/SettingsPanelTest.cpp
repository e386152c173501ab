// The settings panel as a player uses it: opened from the main menu and from
// the pause dialog, - and + change the stored setting within its range and the
// panel shows the new value, a key button waits for a key and then shows it,
// the tab of the page on show is lit, BACK closes the panel and shows again
// what opened it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/prefs/Preferences.h"
#include "platform/settings/Settings.h"
#include "support/TempFolder.h"

namespace {

using platform::KeyAction;
using platform::Settings;

class SettingsPanelTest : public ::testing::Test {
protected:
    void Start(const std::string& scene) {
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = scene;
        options.seed = 4;
        console_ = std::make_unique<app::Console>(options, out_);
        Do("frames 2");
    }
    void Do(const std::string& line) { console_->Execute(line); }
    bool Shown(const char* name) {
        engine::SceneObject* o = engine::Engine::Find(name);
        return o && o->activeInTree();
    }
    // Whether a tab is lit as the one whose page shows.
    bool Lit(const char* tab) {
        engine::SceneObject* o = engine::Engine::Find(tab);
        engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
        return b && !(b->color == engine::Color::White());
    }
    std::string TextOf(const char* name) {
        engine::SceneObject* o = engine::Engine::Find(name);
        engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    testsupport::TempFolder folder_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
};

TEST_F(SettingsPanelTest, ChangesStoredSettingsWithinTheirRangesAndShowsThem) {
    Start("MainMenu");
    ASSERT_FALSE(Shown("SettingsScreen"));
    Do("tap SettingsButton");
    Do("frames 1");
    ASSERT_TRUE(Shown("SettingsScreen"));
    EXPECT_EQ(TextOf("SettingValue2"), "70\u00b0");  // the field of view's default

    Do("tap SettingMore2");
    Do("frames 1");
    EXPECT_EQ(Settings::Get(Settings::FieldOfView), 75);
    EXPECT_EQ(platform::Preferences::GetInt("SettingsFieldOfView", 0), 75);
    EXPECT_EQ(TextOf("SettingValue2"), "75\u00b0");
    for (int i = 0; i < 20; ++i) Do("tap SettingLess2");  // far past the bottom
    Do("frames 1");
    EXPECT_EQ(Settings::Get(Settings::FieldOfView), Settings::Range(Settings::FieldOfView).minimum);
    Do("tap SettingMore1");  // a flag toggles
    Do("frames 1");
    EXPECT_EQ(TextOf("SettingValue1"), "ON");

    EXPECT_TRUE(Lit("SettingsTabGeneral"));
    EXPECT_FALSE(Lit("SettingsTabControls"));
    Do("tap SettingsTabControls");  // the keys are on a page of their own
    Do("frames 1");
    EXPECT_FALSE(Shown("SettingMore1"));
    EXPECT_TRUE(Lit("SettingsTabControls")) << "the tab of the page on show is lit, and only it";
    EXPECT_FALSE(Lit("SettingsTabGeneral"));
    EXPECT_EQ(TextOf("KeyButtonFire"), "Mouse L");
    EXPECT_EQ(TextOf("PadButtonFire"), "RT");
    Do("tap KeyButtonReload");
    Do("frames 1");
    EXPECT_EQ(TextOf("KeyButtonReload"), "PRESS KEY");
    Settings::FinishRebind(15);  // L
    Do("frames 1");
    EXPECT_EQ(Settings::Key(KeyAction::Reload), 15);
    EXPECT_EQ(TextOf("KeyButtonReload"), "L");
    Do("tap PadButtonWeapon4");
    Do("frames 1");
    EXPECT_EQ(TextOf("PadButtonWeapon4"), "PRESS");
    EXPECT_EQ(TextOf("KeyButtonWeapon4"), "4");
    Settings::FinishPadRebind(2);  // X, reload's until now
    Do("frames 1");
    EXPECT_EQ(TextOf("PadButtonWeapon4"), "X");
    EXPECT_EQ(TextOf("PadButtonReload"), "-");
    Do("tap SettingsTabGeneral");
    Do("frames 1");
    EXPECT_TRUE(Shown("SettingMore1"));
    EXPECT_FALSE(Shown("KeyButtonReload"));

    Do("tap SettingsBackButton");
    Do("frames 1");
    EXPECT_FALSE(Shown("SettingsScreen"));
    EXPECT_TRUE(Shown("PlayButton"));
}

TEST_F(SettingsPanelTest, FromThePauseDialogBackReturnsToIt) {
    Start("GamePlay");
    Do("set GameManager.CurrentLevel 2");
    Do("load GamePlay");
    Do("wait 1");
    Do("tap PauseButton");
    Do("wait 1");
    ASSERT_TRUE(Shown("PauseMenu"));
    Do("tap SettingsButton");
    Do("frames 1");
    EXPECT_TRUE(Shown("SettingsScreen"));
    EXPECT_FALSE(Shown("PauseMenu"));
    Do("tap SettingMore3");  // the volume, 80 by default
    Do("frames 1");
    EXPECT_EQ(Settings::Get(Settings::MasterVolume), 90);
    Do("tap SettingsBackButton");
    Do("frames 1");
    EXPECT_FALSE(Shown("SettingsScreen"));
    EXPECT_TRUE(Shown("PauseMenu"));
}

}  // namespace
