#pragma once
// A level variant's enemy waves: before its first frame it puts the player on
// its start marker and sends the level's CurrentLevel + 2 zombies in waves of
// at most four, each with one health pick-up; a wave follows on the first
// frame that finds the current one's counter at 0 or below. The two class-wide
// counters are lowered by the kill step of every zombie death.
//
// The pick-up's marker index is drawn as for the enemies (0 up to the last
// enemy marker used), but it stands on `pickupspawnpoints` when the variant
// has them (index modulo their number): spots within the player's walk,
// away from where the zombies come in. Without them it stands on the enemy
// marker of that index.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

class LevelManager : public engine::Component {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    std::vector<engine::Template> spawnenemies;
    std::vector<engine::Ref<engine::SceneObject>> enemyspawnpoints;
    engine::Ref<engine::SceneObject> playerspawn;
    engine::Template pickhealth;
    std::vector<engine::Ref<engine::SceneObject>> pickupspawnpoints;
    int levelWaves = 0;
    int EnemiesPerWave = 0;
    int temp = -1;
    int spn = 0;

    static int levelEnemies;
    static int TotalEneimes;  // spelled as the game has it: docs/glossary.md

    static constexpr int kWaveSize = 4;

    void startlevel();
    void SpawnWave();

    void Start() override;
    void Update() override;
};
