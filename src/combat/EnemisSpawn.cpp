/*
 * Places copies of enemy templates in blocks chosen by the zombie mode's counter TotalEnimes.
 * enemiespawn reads the counter once and runs PlaceBlock for each test that matches; PlaceBlock
 * clones template i at marker i, then logs one template's name. A false from PlaceBlock ends the
 * whole call, so no later block runs after a failure.
 */
#include "combat/EnemisSpawn.h"

#include <string>

#include "combat/GamePlayManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

using engine::Debug;

namespace {

bool InRange(int index, size_t size) { return index >= 0 && static_cast<size_t>(index) < size; }

}  // namespace

bool EnemisSpawn::PlaceBlock(int count) {
    for (int i = 0; i < count; ++i) {
        if (!InRange(i, spawnenemies.size()) || !spawnenemies[static_cast<size_t>(i)]) {
            Debug::LogError("EnemisSpawn: no enemy template " + std::to_string(i) + " (" +
                            std::to_string(spawnenemies.size()) + " in the list); no more enemies are placed");
            return false;
        }
        const engine::SceneObject* marker =
            InRange(i, enemyspawnpoints.size()) ? enemyspawnpoints[static_cast<size_t>(i)].Get() : nullptr;
        if (!marker) {
            Debug::LogError("EnemisSpawn: no spawn point " + std::to_string(i) + " (" +
                            std::to_string(enemyspawnpoints.size()) + " in the list); no more enemies are placed");
            return false;
        }
        engine::Engine::Clone(spawnenemies[static_cast<size_t>(i)], marker->GetPosition(), marker->GetRotation());
    }
    // The counter names the template to log; late in a level it is 0 or below.
    const int named = GamePlayManager::TotalEnimes;
    // Tested only after the copies are made: a counter of -1 places the block of three, fails here
    // and so keeps the block of four from running.
    if (!InRange(named, spawnenemies.size())) {
        Debug::LogError("EnemisSpawn: no enemy template " + std::to_string(named) + " to name (" +
                        std::to_string(spawnenemies.size()) + " in the list); no more enemies are placed");
        return false;
    }
    Debug::Log("enemy" + spawnenemies[static_cast<size_t>(named)].name);
    return true;
}

void EnemisSpawn::enemiespawn() {
    // With long enough lists, counter 2 passes three tests and places 1 + 3 + 4 = 8 enemies, 3
    // places 2 + 3 + 4 = 9, 4 places 4, and 5 places none.
    const int total = GamePlayManager::TotalEnimes;
    if (total == 2 && !PlaceBlock(1)) return;
    if (total == 3 && !PlaceBlock(2)) return;
    if (total <= 3 && !PlaceBlock(3)) return;
    if (total <= 4) PlaceBlock(4);
}
