#pragma once
// What the window's keys mean in the game that the kit does not read itself:
// confirm (the top modal layer's default button), the pause key (the top
// dialog's back button; in play the level's pause, refused over a result or an
// ad; the back key in the menus), the automatic-fire switch, a weapon chosen by
// its number, and a pause when the window loses the focus. Called before each
// engine step with that step's input; the console's `key` goes the same way.
#include "platform/input/Input.h"

namespace app {

void ApplyWindowActions(platform::InputFrame& in);
// The level pauses as its pause button would; elsewhere nothing happens.
void PauseForFocusLoss();

}  // namespace app
