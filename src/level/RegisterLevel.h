#pragma once
// The level subsystem's wiring: the operations and read-only sections of the
// console's `state` of the level controller, the tutorial and the test stage
// (each present while its component is in the scene).
void RegisterLevel();
