#pragma once
// The engine runtime's wiring: the contact phase of the frame (the physics
// step) and the resets of the runtime's process-wide state.
namespace engine {

void RegisterEngine();

}  // namespace engine
