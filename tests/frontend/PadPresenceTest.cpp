// A game controller plugged in and pulled out, through SDL's own events on a
// virtual pad: the input frame says a pad is there exactly while one is, so
// the words on screen speak of it while it is the device in use (the mouse
// moving puts it down, a button pressed picks it up). The data folder's
// gamecontrollerdb.txt adds mappings; a bad one is one warning line. Skipped
// where SDL cannot make a virtual pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "frontend/InputMapper.h"
#include "menus/DeviceWords.h"
#include "platform/engine/Debug.h"
#include "platform/input/Input.h"
#include "support/TempFolder.h"

namespace {

class PadPresence : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controller support: " << SDL_GetError();
        initialised_ = true;
    }
    void TearDown() override {
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Every event SDL has queued, handed to the mapper.
    void Feed(frontend::InputMapper& mapper, platform::InputFrame& in) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) mapper.Handle(e, place_, in);
    }
    frontend::InputMapper::Place place_;
    bool initialised_ = false;
};

TEST_F(PadPresence, APadPluggedInIsSeenUntilItIsPulledOut) {
    frontend::InputMapper mapper;
    platform::InputFrame& in = platform::Input::Edit();
    Feed(mapper, in);
    EXPECT_FALSE(in.padConnected);
    EXPECT_EQ(CurrentInputDevice(), InputDevice::KeysAndMouse);

    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (index < 0) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    Feed(mapper, in);
    EXPECT_TRUE(in.padConnected);
    EXPECT_EQ(CurrentInputDevice(), InputDevice::Pad);

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Feed(mapper, in);
    EXPECT_FALSE(in.padConnected);
    EXPECT_EQ(CurrentInputDevice(), InputDevice::KeysAndMouse);
}

TEST_F(PadPresence, TheWordsFollowTheDeviceUsedLast) {
    frontend::InputMapper mapper;
    platform::InputFrame& in = platform::Input::Edit();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    if (index < 0) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    Feed(mapper, in);
    EXPECT_EQ(CurrentInputDevice(), InputDevice::Pad);  // plugged in to play

    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100;
    e.motion.y = 100;
    mapper.Handle(e, place_, in);
    EXPECT_EQ(CurrentInputDevice(), InputDevice::KeysAndMouse);

    e = {};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    mapper.Handle(e, place_, in);
    EXPECT_EQ(CurrentInputDevice(), InputDevice::Pad);
    EXPECT_EQ(in.focusY, 1);

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    mapper.Handle(e, place_, in);
    EXPECT_EQ(CurrentInputDevice(), InputDevice::KeysAndMouse);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Feed(mapper, in);
}

TEST_F(PadPresence, TheDataFoldersMappingsAreAddedAndABadFileIsOneWarningLine) {
    testsupport::TempFolder folder;
    std::vector<std::string> warnings;
    const int sink = engine::Debug::AddSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(text);
    });
    EXPECT_TRUE(frontend::InputMapper::AddMappings(folder.Path()));  // no file: nothing to say
    EXPECT_TRUE(warnings.empty());

    const std::string guid = "03000000fe1200002a7a000000000000";
    std::ofstream(folder.Path() / "gamecontrollerdb.txt")
        << "# a pad of our own\n"
        << guid << ",Zombie Town Test Pad,a:b0,b:b1,start:b6,dpup:b11,dpdown:b12,platform:Linux,\n";
    EXPECT_TRUE(frontend::InputMapper::AddMappings(folder.Path()));
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
    ASSERT_NE(mapping, nullptr) << "the file's mapping was not added";
    EXPECT_NE(std::string(mapping).find("Zombie Town Test Pad"), std::string::npos);
    SDL_free(mapping);
    EXPECT_TRUE(warnings.empty());

    std::ofstream(folder.Path() / "gamecontrollerdb.txt") << "\x01\x02 not a mapping at all\n,,,\n";
    EXPECT_FALSE(frontend::InputMapper::AddMappings(folder.Path()));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("gamecontrollerdb.txt"), std::string::npos);
    engine::Debug::RemoveSink(sink);
}

}  // namespace
