#include "platform/kit/RegisterKit.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/ComponentOperations.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/AI.h"
#include "platform/kit/CameraControl.h"
#include "platform/kit/CharacterDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/OneShotSound.h"
#include "platform/kit/PlayerWeapons.h"
#include "platform/kit/WeaponBehavior.h"

namespace kit {
namespace {

using engine::LiveState;
using engine::Operations;

FPSPlayer* LivePlayer() { return engine::Engine::FindObjectOfType<FPSPlayer>(); }

// The zombies hunting now: alive (mind enabled) and in the scene.
std::vector<AI*> Hunters() {
    std::vector<AI*> out;
    for (AI* mind : engine::Engine::FindObjectsOfType<AI>())
        if (mind->isActiveAndEnabled()) out.push_back(mind);
    return out;
}

float FlatDistance(engine::Vec3 a, engine::Vec3 b) { return engine::Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// How many hunters stand within their reach of the player: the ones that bite.
int InReach() {
    const FPSPlayer* player = LivePlayer();
    if (!player) return 0;
    int n = 0;
    for (const AI* mind : Hunters())
        if (FlatDistance(mind->gameObject()->GetPosition(), player->gameObject()->GetPosition()) <= mind->attackRange)
            ++n;
    return n;
}

// The narrowest space between two hunters' bodies (below 0: they overlap); 0 with fewer than two.
float ClosestGap() {
    const std::vector<AI*> pack = Hunters();
    float gap = pack.size() < 2 ? 0.0f : 1e9f;
    for (size_t i = 0; i < pack.size(); ++i)
        for (size_t j = i + 1; j < pack.size(); ++j)
            gap = std::min(gap, FlatDistance(pack[i]->gameObject()->GetPosition(), pack[j]->gameObject()->GetPosition()) -
                                    pack[i]->radius - pack[j]->radius);
    return gap;
}

int CurrentWeaponOf(const FPSPlayer& p) {
    const PlayerWeapons* w = p.gameObject()->GetComponentInChildren<PlayerWeapons>();
    return w ? w->currentWeapon : -1;
}

void RegisterOperations() {
    Operations::Bind<FPSPlayer>("FPSPlayer", "ApplyDamage", &FPSPlayer::ApplyDamage);
    Operations::Bind<FPSPlayer>("FPSPlayer", "HealPlayer", &FPSPlayer::HealPlayer);
    Operations::Bind<FPSPlayer>("FPSPlayer", "BulletTime", &FPSPlayer::BulletTime);
    Operations::Bind<FPSPlayer>("FPSPlayer", "RestartMap", &FPSPlayer::RestartMap);
    Operations::Bind<PlayerWeapons>("PlayerWeapons", "SelectWeapon", &PlayerWeapons::SelectWeapon);
    Operations::Bind<PlayerWeapons>("PlayerWeapons", "NextWeapon", &PlayerWeapons::NextWeapon);
    Operations::Bind<PlayerWeapons>("PlayerWeapons", "PrevWeapon", &PlayerWeapons::PrevWeapon);
    Operations::Bind<CameraControl>("CameraControl", "ToggleThirdPerson", &CameraControl::ToggleThirdPerson);
}

void RegisterSections() {
    LiveState::Register(engine::LiveSection{
        "CharacterDamage",
        60,
        nullptr,
        {LiveState::Variable("hipointhalthbar", &CharacterDamage::hipointhalthbar)},
    });
    LiveState::Register(engine::LiveSection{
        "FPSPlayer",
        70,
        [] { return LivePlayer() != nullptr; },
        {
            LiveState::Member("hitPoints", &LivePlayer, &FPSPlayer::hitPoints),
            LiveState::Field<float>("positionX", LiveState::Read(&LivePlayer, [](const FPSPlayer& p) {
                                        return p.gameObject()->GetPosition().x;
                                    })),
            LiveState::Field<float>("positionY", LiveState::Read(&LivePlayer, [](const FPSPlayer& p) {
                                        return p.gameObject()->GetPosition().y;
                                    })),
            LiveState::Field<float>("positionZ", LiveState::Read(&LivePlayer, [](const FPSPlayer& p) {
                                        return p.gameObject()->GetPosition().z;
                                    })),
            LiveState::Field<int>("currentWeapon", LiveState::Read(&LivePlayer, &CurrentWeaponOf)),
        }});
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
    ProcessState::OnReset("kit::AI", &AI::ResetForNewProcess);
    ProcessState::OnReset("kit::CharacterDamage", &CharacterDamage::ResetForNewProcess);
    ProcessState::OnReset("kit::OneShotSound", &OneShotSound::ResetForNewProcess);
    ProcessState::OnReset("kit::WeaponBehavior", &WeaponBehavior::ResetForNewProcess);
}

}  // namespace kit
