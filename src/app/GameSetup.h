#pragma once
// What every run of the game sets up before its first scene: the player's data
// (data folder, stored preferences) and the registered scenes and templates.
#include <optional>
#include <string>

namespace app {

// The data folder (--data-dir, else the environment's default) and the
// on-disk preference store inside it.
void OpenPlayerData(const std::optional<std::string>& dataDir);
// Every subsystem's registration step, in a fixed order: the one place where
// the game's scenes, operations, console sections and commands, hooks and
// process-state resets come into being. Safe to call more than once.
void RegisterGameContent();

}  // namespace app
