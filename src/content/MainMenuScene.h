#pragma once

namespace content {

// The main menu: its buttons, the help screen, the exit dialog, the mute
// button, the two menu sources and the music that outlives the scene.
void RegisterMainMenuScene();

}  // namespace content
