#pragma once
// The initialize-once step every scene component that can open a scene runs
// before its first frame while the shared state is not yet initialized: a
// fresh working save record, filled from the save file (or written new), and
// the stored mute choice applied to the listener volume.
void InitializeGameState();
