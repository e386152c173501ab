// A game controller plugged in and pulled out, through SDL's own events on a
// virtual pad: the input frame says a pad is there exactly while one is, so
// the words on screen speak of it. Skipped where SDL cannot make a virtual
// pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include "frontend/InputMapper.h"
#include "menus/DeviceWords.h"
#include "platform/input/Input.h"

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

}  // namespace
