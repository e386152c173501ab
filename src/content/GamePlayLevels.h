#pragma once
// The twenty levels of the GamePlay scene, one row each as the data files
// levels/01.json ... levels/20.json give them (content/GameData), and the one
// function that builds a row into scene objects and the level record that
// refers to them.
#include <string>
#include <vector>

#include "level/LevelRecords.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Math.h"

namespace content {

struct LevelRow {
    std::string title;                      // names the ground, for whoever reads the scene
    engine::Color ground;
    std::vector<std::string> instructions;  // one objective each, in order
    int minutes = 0;                        // a limit above 0 makes the level timed
    int seconds = 0;
    std::vector<Reward_Data> rewards;  // bands of time left; none: the level pays no reward
    int cover = 3;                     // crates and walls to hide behind
};

// Rows for levels 1 to 20, in order.
const std::vector<LevelRow>& GamePlayLevelRows();

// Builds level `number` (1-based): an inactive root named "Level<number>" with
// its ground, cover, items, item spawn points and finish points, and the
// primary spawn point "PlayerSpawn<number>" under `spawnHolder` (outside the
// root, so the controller removes it on its own for the levels not played).
Level_Data BuildLevel(const LevelRow& row, int number, engine::SceneObject* spawnHolder);


}  // namespace content
