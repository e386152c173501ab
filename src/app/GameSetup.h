#pragma once
// What every run of the game sets up before its first scene: the player's data
// (data folder, stored preferences) and the registered scenes and templates.
#include <iosfwd>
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

// Reads the game's data folder (levels, guns, zombies, waves) as the game
// plays it; with problems, writes one line each to `err` and answers false.
bool LoadGameContentData(std::ostream& err);
// --check-data: checks the data files of `folder` (empty: the game's own
// data folder) and says so on `out`, or writes every problem to `err`.
// Answers the exit status: 0 without problems, 1 with.
int CheckGameData(const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace app
