#pragma once
// The twenty levels of the GamePlay scene as rows of a table, and the one
// function that builds a row into scene objects and the level record that
// refers to them.
#include <string_view>
#include <vector>

#include "level/LevelRecords.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Math.h"

namespace content {

struct LevelRow {
    std::string_view title;                     // names the ground, for whoever reads the scene
    engine::Color ground;
    std::vector<std::string_view> instructions;  // one objective each, in order
    int minutes = 0;                             // a limit above 0 makes the level timed
    int seconds = 0;
    bool rewards = false;
    int cover = 3;  // crates and walls to hide behind
};

// Rows for levels 1 to 20, in order.
const std::vector<LevelRow>& GamePlayLevelRows();

// Builds level `number` (1-based): an inactive root named "Level<number>" with
// its ground, cover, items, item spawn points and finish points, and the
// primary spawn point "PlayerSpawn<number>" under `spawnHolder` (outside the
// root, so the controller removes it on its own for the levels not played).
Level_Data BuildLevel(const LevelRow& row, int number, engine::SceneObject* spawnHolder);

// Reward bands that split 0..100 % of the time left into `count` adjacent
// bands, each paying coins and bonus stars that rise with the time left.
std::vector<Reward_Data> RewardBands(int count, int topCoins);

}  // namespace content
