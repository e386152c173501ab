#pragma once
// The level controller's wiring: its operations and its read-only section of
// the console's `state` (present while a controller is in the scene).
void RegisterLevel();
