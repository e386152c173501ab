#pragma once
// The device services' wiring: the resets of input, the device, the data
// folder and the stored preferences.
namespace platform {

void RegisterPlatform();

}  // namespace platform
