// The words the player reads match the device in their hands: the tutorial
// and the helps speak of the mouse and the bound keys on a desktop, of the
// pad when one is plugged in, of touch on a phone; they follow a rebinding;
// the in-game help speaks of a timer only on a timed level.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "menus/DeviceWords.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "support/TempFolder.h"

namespace {

using platform::KeyAction;
using platform::Settings;

class DeviceWordsTest : public ::testing::Test {
protected:
    // Starts a console on the given scene, replacing the one before. The old console is destroyed
    // first, so two never run at once. Every call within a test uses the same data folder and
    // output stream.
    void Open(const std::string& scene, bool android = false) {
        console_.reset();
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = scene;
        options.seed = 9;
        options.android = android;
        console_ = std::make_unique<app::Console>(options, out_);
    }
    // ASSERT_TRUE inside a helper returns from the helper alone: a refused command marks the test
    // as failed, but the lines after the Do call still run.
    void Do(const std::string& line) { ASSERT_TRUE(console_->Execute(line)) << line; }
    // Returns a readable marker when the object or its Text is missing, so a failed check prints
    // which name was not found instead of dereferencing null.
    static std::string TextOf(const std::string& name) {
        engine::SceneObject* o = engine::Engine::Find(name);
        engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no text " + name + ">";
    }
    static bool Says(const std::string& text, const std::string& words) { return text.find(words) != std::string::npos; }

    // Members are destroyed in reverse order, so the console goes before the stream and the folder
    // it was given. Keep console_ declared last.
    testsupport::TempFolder folder_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
};

TEST_F(DeviceWordsTest, ThePhoneSpeaksOfTouchADesktopOfAPadWhenOneIsInElseOfTouchOnceSeenElseOfMouseAndKeys) {
    struct Case {
        bool android, pad, touch;
        InputDevice device;
    };
    // On a desktop the pad comes before touch, and touch before mouse and keys: the row with both
    // pad and touch expects Pad. On Android the answer is Touch even with a pad connected and in
    // hand.
    for (const Case c : {Case{false, false, false, InputDevice::KeysAndMouse}, Case{false, true, false, InputDevice::Pad},
                         Case{false, false, true, InputDevice::Touch}, Case{false, true, true, InputDevice::Pad},
                         Case{true, false, false, InputDevice::Touch}, Case{true, true, false, InputDevice::Touch}}) {
        platform::Device::SetPlatform(c.android ? platform::PlatformKind::Android : platform::PlatformKind::Desktop);
        platform::Input::Edit().padConnected = c.pad;
        // The rows set padInHand together with padConnected; the case where the two differ is
        // checked separately after the loop.
        platform::Input::Edit().padInHand = c.pad;
        platform::Input::Edit().touchSeen = c.touch;
        EXPECT_EQ(CurrentInputDevice(), c.device) << c.android << c.pad << c.touch;
    }
    // A pad plugged in but put down (the mouse moved since): the mouse and keys again.
    platform::Device::SetPlatform(platform::PlatformKind::Desktop);
    platform::Input::Edit().padConnected = true;
    platform::Input::Edit().padInHand = false;
    platform::Input::Edit().touchSeen = false;
    EXPECT_EQ(CurrentInputDevice(), InputDevice::KeysAndMouse);
}

TEST_F(DeviceWordsTest, TheFirstTutorialPanelSpeaksOfTheDeviceInHandAndOfTheKeysAsBound) {
    Open("GamePlay");
    // The level is set in the running game and GamePlay is loaded again, so that the scene is
    // built for level 1. The scene opened by Open was built before the level was set.
    Do("set GameManager.CurrentLevel 1");
    Do("load GamePlay");
    Do("wait 1");
    std::string first = TextOf("InstructionMsg1");
    EXPECT_TRUE(Says(first, "mouse")) << first;
    EXPECT_TRUE(Says(first, "W A S D")) << first;
    EXPECT_FALSE(Says(first, "stick")) << first;

    // The scene is not reloaded after the rebinding. One frame is enough for the panel to rewrite
    // its text, and Z takes the place of W at the head of the walking keys.
    Settings::Bind(KeyAction::Forward, 29);  // Z
    Do("frames 1");
    first = TextOf("InstructionMsg1");
    EXPECT_TRUE(Says(first, "Z A S D")) << first;

    // Both flags are needed: a pad that is plugged in but not in hand leaves the words on mouse
    // and keys.
    platform::Input::Edit().padConnected = true;
    platform::Input::Edit().padInHand = true;
    Do("frames 1");
    first = TextOf("InstructionMsg1");
    EXPECT_TRUE(Says(first, "right stick")) << first;
    EXPECT_FALSE(Says(first, "mouse")) << first;

    Open("GamePlay", true);
    Do("set GameManager.CurrentLevel 1");
    Do("load GamePlay");
    Do("wait 1");
    first = TextOf("InstructionMsg1");
    EXPECT_TRUE(Says(first, "Drag")) << first;
    EXPECT_FALSE(Says(first, "mouse")) << first;
}

TEST_F(DeviceWordsTest, TheHelpInPlaySpeaksOfTheTimerOnlyOnATimedLevel) {
    struct Case {
        int level;
        bool timed;
    };
    // One level of each kind, so that the timer sentence is checked both for being there and for
    // being left out.
    for (const Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.level);
        Open("GamePlay");
        Do("set GameManager.CurrentLevel " + std::to_string(c.level));
        Do("load GamePlay");
        Do("wait 1");
        // Confirms the premise before the text is read: the scene has a Timer object on level 3
        // and none on level 2.
        ASSERT_EQ(engine::Engine::Find("Timer") != nullptr, c.timed);
        // HelpButton is reached through the pause screen here, so the pause tap comes first. A
        // frame runs after each tap before the next thing is tapped or read.
        Do("tap PauseButton");
        Do("frames 1");
        Do("tap HelpButton");
        Do("frames 1");
        const std::string help = TextOf("HelpText");
        EXPECT_EQ(Says(help, "timer"), c.timed) << help;
        EXPECT_TRUE(Says(help, "mouse")) << help;
        EXPECT_TRUE(Says(help, "R reloads")) << help;
    }
}

TEST_F(DeviceWordsTest, TheMainMenusHelpListsTheKeysAndFollowsARebinding) {
    Open("MainMenu");
    Do("wait 1");
    Do("ad accept");  // a first start asks for consent before the menu takes a tap
    Do("tap HelpButton");
    Do("frames 1");
    std::string help = TextOf("HelpText");
    // These are the lines with the default bindings. They are looked up one by one, so their order
    // and the text between them are free to change.
    for (const char* words : {"Walk: W A S D", "Reload: R", "AUTO fire: Tab", "Pause: Escape"})
        EXPECT_TRUE(Says(help, words)) << words << " in " << help;
    // Both keys are changed while the help is open and show after one frame. In the walking line
    // only the first key changes, from "W A S D" to "Up A S D".
    Settings::Bind(KeyAction::Reload, 23);  // T
    Settings::Bind(KeyAction::Forward, 82);  // Up
    Do("frames 1");
    help = TextOf("HelpText");
    EXPECT_TRUE(Says(help, "Reload: T")) << help;
    EXPECT_TRUE(Says(help, "Walk: Up A S D")) << help;
}

TEST_F(DeviceWordsTest, AnUnknownPlaceholderIsKeptAsWritten) {
    // Three cases in one string: {Reload} is known and becomes R, {Jump} is not and stays with its
    // braces, and the last brace is never closed and must neither be dropped nor read past the
    // end.
    EXPECT_EQ(DeviceWords::WithKeys("{Reload} or {Jump} {"), "R or {Jump} {");
}

}  // namespace
