#pragma once
// The FPS kit's wiring: its operations (player, weapons, camera), its
// sections of the console's `state`, and the resets of its class-wide state.
// The kit's hooks into the game (kill step, death report, map restart) are
// set by the game's own registration steps.
namespace kit {

void RegisterKit();

}  // namespace kit
