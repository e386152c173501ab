#pragma once
// The shared game state's wiring: its operations, the GameManager and
// SaveData sections of the console's `state`, the kit's death report (the
// player's death loses the level), and the resets of the shared state.
void RegisterState();
