#pragma once
// What the window's keys mean in the game that the kit does not read itself:
// the pause key (the level's pause, or the back key in the menus), the
// automatic-fire switch, a weapon chosen by its number, and a pause when the
// window loses the focus. Called before each engine step with that step's input.
#include "platform/input/Input.h"

namespace app {

void ApplyWindowActions(platform::InputFrame& in);
// The level pauses as its pause button would; elsewhere nothing happens.
void PauseForFocusLoss();

}  // namespace app
