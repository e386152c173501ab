/*
 * Moves the player to the start marker and feeds the level's zombies in, wave by wave. Start works
 * out the total and startlevel the number of waves; SpawnWave then places one wave and its
 * pick-up. From there the kill step drives the flow: it lowers both static counters, and Update
 * calls SpawnWave once the current wave's counter is used up.
 */
#include "combat/LevelManager.h"

#include <algorithm>
#include <string>

#include "combat/Saturating.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Random.h"
#include "platform/kit/PlayerController.h"
#include "state/GameManager.h"

using engine::Debug;
using engine::SceneObject;

int LevelManager::levelEnemies = 0;
int LevelManager::TotalEneimes = 0;

void LevelManager::ResetForNewProcess() {
    LevelManager::levelEnemies = 0;
    LevelManager::TotalEneimes = 0;
}

void LevelManager::Start() {
    kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    if (!player) {
        Debug::LogError("LevelManager: no FPS player in the scene; the player is not placed and no wave is spawned !");
        return;
    }
    const SceneObject* marker = playerspawn.Get();
    if (!marker) {
        Debug::LogError("LevelManager: playerspawn has not been assigned in the inspector; no wave is spawned !");
        return;
    }
    SceneObject* body = player->sceneObject();
    body->SetPosition(marker->GetPosition());
    body->SetRotation(marker->GetRotation());
    // Must be set before startlevel, which derives the wave count and the wave size from it.
    TotalEneimes = SaturatingAdd(GameManager::Instance().CurrentLevel, 2);
    startlevel();
}

void LevelManager::startlevel() {
    // Division rounded up: level 4 has 6 zombies, so 6 / 4 = 1 plus 1 for the remainder gives 2
    // waves, of 4 and then 2.
    levelWaves = TotalEneimes / kWaveSize + (TotalEneimes % kWaveSize != 0 ? 1 : 0);
    EnemiesPerWave = std::min(TotalEneimes, kWaveSize);
    levelEnemies = EnemiesPerWave;
    SpawnWave();
}

void LevelManager::SpawnWave() {
    // With nobody owed there is no wave to send, and no health pick-up for it.
    if (levelWaves <= 0 || TotalEneimes <= 0) return;
    // TotalEneimes has been lowered by the deaths so far, so it is now the number still owed:
    // after 4 of 6 have died the next wave is 2.
    EnemiesPerWave = std::min(TotalEneimes, kWaveSize);
    levelEnemies = EnemiesPerWave;
    --levelWaves;
    for (int k = 0; k < levelEnemies; ++k) {
        spn = engine::Random::Range(0, temp);
        // Starts at -1 and is raised before use, so the first zombie takes marker 0. It is not
        // reset between waves: 6 zombies need markers 0 to 5.
        ++temp;
        if (spawnenemies.empty()) {
            Debug::LogError("LevelManager: spawnenemies is empty; the rest of the wave is not spawned !");
            return;
        }
        const engine::Template& kind =
            spawnenemies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spawnenemies.size())))];
        const SceneObject* point = temp < static_cast<int>(enemyspawnpoints.size())
                                      ? enemyspawnpoints[static_cast<size_t>(temp)].Get()
                                      : nullptr;
        if (!point) {
            Debug::LogError("LevelManager: no enemy spawn point " + std::to_string(temp) + " (" +
                            std::to_string(enemyspawnpoints.size()) +
                            " in the list); the rest of the wave is not spawned !");
            return;
        }
        engine::Engine::Clone(kind, point->GetPosition(), point->GetRotation());
    }
    const SceneObject* spot = nullptr;
    // Uses the spn left by the loop's last pass. With 3 pick-up spots an spn of 5 lands on 5 % 3 =
    // 2; a negative spn matches neither branch and ends in the error below.
    if (spn >= 0 && !pickupspawnpoints.empty())
        spot = pickupspawnpoints[static_cast<size_t>(spn) % pickupspawnpoints.size()].Get();
    else if (spn >= 0 && spn < static_cast<int>(enemyspawnpoints.size()))
        spot = enemyspawnpoints[static_cast<size_t>(spn)].Get();
    if (!spot) {
        Debug::LogError("LevelManager: no spawn point " + std::to_string(spn) + " for the health pick-up !");
        return;
    }
    engine::Engine::Clone(pickhealth, spot->GetPosition(), spot->GetRotation());
}

// At or below 0: two deaths in one frame (a drum blast) can take the counter
// past 0, and the level must not wait for a wave that never comes.
void LevelManager::Update() {
    // Once the last wave is dead this calls SpawnWave every frame, which returns at once because
    // levelWaves is 0.
    if (levelEnemies <= 0) SpawnWave();
}
