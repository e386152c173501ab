/*
 * Connects the combat classes to the engine and the kit at start-up. RegisterCombat is the one
 * entry point: it binds member functions to type and method names, publishes counters as
 * live-state variables, fills two hook slots in the kit, and lists the resets for a new process.
 * What is stored are pointers to functions and members, so the managers need not exist when this
 * runs; the restart hook looks its manager up when it is called.
 */
#include "combat/RegisterCombat.h"

#include "combat/EnemisSpawn.h"
#include "combat/EnemyWaveManager.h"
#include "combat/GamePlayManager.h"
#include "combat/LevelManager.h"
#include "combat/LocationDamage.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/ComponentOperations.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"

namespace {

using engine::LiveState;
using engine::Operations;

// The strings are the keys callers use, as in a button's "Type.method" operation, so they keep the
// exact spelling of the code, spawnRnadom1 included. Renaming a method here without its callers'
// strings would leave them naming nothing.
void RegisterOperations() {
    Operations::Bind<GamePlayManager>("GamePlayManager", "intro_panel", &GamePlayManager::intro_panel);
    Operations::Bind<GamePlayManager>("GamePlayManager", "Retry", &GamePlayManager::Retry);
    Operations::Bind<GamePlayManager>("GamePlayManager", "spawnRnadom1", &GamePlayManager::spawnRnadom1);
    Operations::Bind<GamePlayManager>("GamePlayManager", "spawnRnadom2", &GamePlayManager::spawnRnadom2);
    Operations::Bind<GamePlayManager>("GamePlayManager", "spawnRnadom3", &GamePlayManager::spawnRnadom3);
    Operations::Bind<GamePlayManager>("GamePlayManager", "spawnRnadom4", &GamePlayManager::spawnRnadom4);
    Operations::Bind<GamePlayManager>("GamePlayManager", "spawnRnadom5", &GamePlayManager::spawnRnadom5);
    Operations::Bind<LevelManager>("LevelManager", "startlevel", &LevelManager::startlevel);
    Operations::Bind<LevelManager>("LevelManager", "SpawnWave", &LevelManager::SpawnWave);
    Operations::Bind<EnemisSpawn>("EnemisSpawn", "enemiespawn", &EnemisSpawn::enemiespawn);
    Operations::Bind<EnemyWaveManager>("EnemyWaveManager", "EWMAwake", &EnemyWaveManager::EWMAwake);
    Operations::Bind<EnemyWaveManager>("EnemyWaveManager", "DestroyAllEnemies", &EnemyWaveManager::DestroyAllEnemies);
}

// Each variable is given by the address of a class member, so a reading follows the counter's
// current value and not one taken at registration.
void RegisterSections() {
    LiveState::Register(engine::LiveSection{"GamePlayManager",
                                            40,
                                            nullptr,
                                            {
                                                LiveState::Variable("TotalEnimes", &GamePlayManager::TotalEnimes),
                                                LiveState::Variable("HeadShoots", &GamePlayManager::HeadShoots),
                                                LiveState::Variable("Totalkills", &GamePlayManager::Totalkills),
                                                LiveState::Variable("Reward", &GamePlayManager::Reward),
                                            }});
    LiveState::Register(engine::LiveSection{"LevelManager",
                                            50,
                                            nullptr,
                                            {
                                                LiveState::Variable("levelEnemies", &LevelManager::levelEnemies),
                                                LiveState::Variable("TotalEneimes", &LevelManager::TotalEneimes),
                                            }});
}

}  // namespace

void RegisterCombat() {
    RegisterOperations();
    RegisterSections();
    // KillStep() gives access to one slot, so this assignment replaces whatever step was there,
    // and a later assignment would displace this one.
    kit::NpcHealth::KillStep() = &LocationDamage::KillStep;
    // The kit menu's map restart goes to the running level's manager; without one it ends there.
    kit::PlayerController::RestartHook() = [] {
        // The instance is read at each restart, so the hook follows a manager that has replaced an
        // earlier one.
        if (GamePlayManager* m = GamePlayManager::instance.Get()) m->Retry();
    };
    using engine::ProcessState;
    ProcessState::OnReset("LocationDamage", &LocationDamage::ResetForNewProcess);
    ProcessState::OnReset("GamePlayManager", &GamePlayManager::ResetForNewProcess);
    ProcessState::OnReset("LevelManager", &LevelManager::ResetForNewProcess);
}
