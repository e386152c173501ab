/*
 * Connects the kit to the engine's registries: operations bound under names, sections of live
 * state, and reset functions for a fresh process. The scene readers keep no pointer to a player or
 * zombie between calls; they search the scene again, so they follow objects as these come and go.
 * RegisterKit is the entry point and makes the three kinds of registration in turn.
 */
#include "platform/kit/RegisterKit.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/ComponentOperations.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/AI.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/PointSound.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace kit {
namespace {

using engine::LiveState;
using engine::Operations;

// Null when the scene has no player, so callers have to check.
PlayerController* LivePlayer() { return engine::Engine::FindFirst<PlayerController>(); }

// The zombies hunting now: alive (mind enabled) and in the scene.
std::vector<AI*> Hunters() {
    std::vector<AI*> out;
    for (AI* mind : engine::Engine::FindAll<AI>())
        if (mind->isActiveAndEnabled()) out.push_back(mind);
    return out;
}

// Height is dropped from both points, so a difference in origin height between two bodies does not
// count as distance.
float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return engine::Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// How many hunters stand within their reach of the player: the ones that bite.
int InReach() {
    const PlayerController* player = LivePlayer();
    if (!player) return 0;
    int n = 0;
    // The limit is each zombie's own attackRange, measured centre to centre and inclusive: at a
    // range of 2, a distance of exactly 2 counts.
    for (const AI* mind : Hunters())
        if (FlatDistance(mind->sceneObject()->GetPosition(), player->sceneObject()->GetPosition()) <= mind->attackRange)
            ++n;
    return n;
}

// The narrowest space between two hunters' bodies (below 0: they overlap); 0 with fewer than two.
float ClosestGap() {
    const std::vector<AI*> pack = Hunters();
    // The large start value gives way to the first pair measured; with no pair to measure, 0 is
    // returned instead of it.
    float gap = pack.size() < 2 ? 0.0f : 1e9f;
    for (size_t i = 0; i < pack.size(); ++i)
        for (size_t j = i + 1; j < pack.size(); ++j)
            gap = std::min(gap, FlatDistance(pack[i]->sceneObject()->GetPosition(), pack[j]->sceneObject()->GetPosition()) -
                                    pack[i]->radius - pack[j]->radius);
    return gap;
}

// The rack is searched for from the player's object down through its children; -1 means there is
// none, which no valid list index can be.
int CurrentWeaponOf(const PlayerController& p) {
    const WeaponRack* w = p.sceneObject()->GetComponentInChildren<WeaponRack>();
    return w ? w->currentWeapon : -1;
}

void RegisterOperations() {
    // The strings are what an operation is bound under, separate from the C++ names: renaming a
    // method leaves its string as it was, so change the two together on purpose.
    Operations::Bind<PlayerController>("PlayerController", "ApplyDamage", &PlayerController::ApplyDamage);
    Operations::Bind<PlayerController>("PlayerController", "Heal", &PlayerController::Heal);
    Operations::Bind<PlayerController>("PlayerController", "BulletTime", &PlayerController::BulletTime);
    Operations::Bind<PlayerController>("PlayerController", "Restart", &PlayerController::Restart);
    Operations::Bind<WeaponRack>("WeaponRack", "SelectWeapon", &WeaponRack::SelectWeapon);
    Operations::Bind<WeaponRack>("WeaponRack", "NextWeapon", &WeaponRack::NextWeapon);
    Operations::Bind<WeaponRack>("WeaponRack", "PrevWeapon", &WeaponRack::PrevWeapon);
    Operations::Bind<CameraRig>("CameraRig", "ToggleThirdPerson", &CameraRig::ToggleThirdPerson);
}

void RegisterSections() {
    // This value is bound by address, which works because it is a static member that lives as long
    // as the process.
    LiveState::Register(engine::LiveSection{
        "NpcHealth",
        60,
        nullptr,
        {LiveState::Variable("hipointhalthbar", &NpcHealth::hipointhalthbar)},
    });
    // The condition asks for a player each time it is called, and the fields go through LivePlayer
    // as well, so a replaced player is picked up without registering again.
    LiveState::Register(engine::LiveSection{
        "PlayerController",
        70,
        [] { return LivePlayer() != nullptr; },
        {
            LiveState::Member("hitPoints", &LivePlayer, &PlayerController::hitPoints),
            LiveState::Field<float>("positionX", LiveState::Read(&LivePlayer, [](const PlayerController& p) {
                                        return p.sceneObject()->GetPosition().x;
                                    })),
            LiveState::Field<float>("positionY", LiveState::Read(&LivePlayer, [](const PlayerController& p) {
                                        return p.sceneObject()->GetPosition().y;
                                    })),
            LiveState::Field<float>("positionZ", LiveState::Read(&LivePlayer, [](const PlayerController& p) {
                                        return p.sceneObject()->GetPosition().z;
                                    })),
            LiveState::Field<int>("currentWeapon", LiveState::Read(&LivePlayer, &CurrentWeaponOf)),
        }});
    // No condition is given here: the pack figures are defined for an empty scene too, where all
    // three come out as 0.
    LiveState::Register(engine::LiveSection{
        "ZombiePack",
        75,
        nullptr,
        {
            LiveState::Field<int>("hunting", [] { return static_cast<int>(Hunters().size()); }),
            LiveState::Field<int>("inReach", &InReach),
            LiveState::Field<float>("closestGap", &ClosestGap),
        }});
}

}  // namespace

void RegisterKit() {
    RegisterOperations();
    RegisterSections();
    using engine::ProcessState;
    // These classes hold state outside any scene object, which destroying the scene would not
    // clear; a new class with such statics needs its own entry here.
    ProcessState::OnReset("kit::AI", &AI::ResetForNewProcess);
    ProcessState::OnReset("kit::CameraRig", &CameraRig::ResetForNewProcess);
    ProcessState::OnReset("kit::NpcHealth", &NpcHealth::ResetForNewProcess);
    ProcessState::OnReset("kit::PointSound", &PointSound::ResetForNewProcess);
    ProcessState::OnReset("kit::Weapon", &Weapon::ResetForNewProcess);
}

}  // namespace kit
