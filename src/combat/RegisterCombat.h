#pragma once
// The fight's wiring: the kill step of every character (hit locations turn a
// kill into score, coins and the level's count), the kit menu's map restart,
// the wave and spawn operations, the GamePlayManager and LevelManager sections
// of the console's `state`, and the resets of their class-wide counters.
void RegisterCombat();
