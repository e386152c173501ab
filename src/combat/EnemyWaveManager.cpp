#include "combat/EnemyWaveManager.h"

#include <string>

#include "combat/Saturating.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Random.h"
#include "state/GameManager.h"

using engine::Debug;

void EnemyWaveManager::EWMAwake() {
    GameManager::Instance().totalAISpawned = 0;
    waveIndex = 0;
    StartRoutine(FillWaves());
}

engine::Routine EnemyWaveManager::FillWaves() {
    co_await engine::WaitForSeconds(startWait);
    // Bounded by the list: a second EWMAwake during the wait, or no waves at all, reads nothing past its end.
    while (waveIndex >= 0 && static_cast<size_t>(waveIndex) < wave.size()) {
        if (!canspawn) {
            co_await engine::WaitUntil([this] { return canspawn; });
            continue;  // the index may have moved while waiting
        }
        const bool filled = FillWave(wave[static_cast<size_t>(waveIndex)]);
        if (!filled) co_return;
        ++waveIndex;
    }
}

bool EnemyWaveManager::FillWave(const Wave& w) {
    GameManager& gm = GameManager::Instance();
    for (const engine::Ref<engine::SceneObject>& point : w.deadSpawnPoints) {
        if (deadPrefab.empty()) {
            Debug::LogError("EnemyWaveManager: deadPrefab is empty; no enemy is placed and no later wave is filled");
            return false;
        }
        const engine::SceneObject* marker = point.Get();
        if (!marker) {
            Debug::LogError("EnemyWaveManager: a spawn point of wave " + std::to_string(waveIndex) +
                            " is gone; no later enemy is placed");
            return false;
        }
        const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(deadPrefab.size())));
        // Upright whatever the marker's turn: the copy takes the marker's place only.
        engine::SceneObject* copy =
            engine::Engine::Clone(deadPrefab[pick], marker->GetPosition(), engine::Quat::Identity());
        if (!copy) return false;  // an empty template: the engine has said so
        gm.totalAISpawned = SaturatingAdd(gm.totalAISpawned, 1);
        allEnemies.push_back(copy);
    }
    return true;
}

void EnemyWaveManager::DestroyAllEnemies() {
    for (const engine::Ref<engine::SceneObject>& enemy : allEnemies)
        if (engine::SceneObject* o = enemy.Get()) engine::Engine::Destroy(o);
    allEnemies.clear();
}
