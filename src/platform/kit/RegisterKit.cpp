#include "platform/kit/RegisterKit.h"

#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/ComponentOperations.h"
#include "platform/engine/ProcessState.h"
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
}

}  // namespace

void RegisterKit() {
    RegisterOperations();
    RegisterSections();
    using engine::ProcessState;
    ProcessState::OnReset("kit::CharacterDamage", &CharacterDamage::ResetForNewProcess);
    ProcessState::OnReset("kit::OneShotSound", &OneShotSound::ResetForNewProcess);
    ProcessState::OnReset("kit::WeaponBehavior", &WeaponBehavior::ResetForNewProcess);
}

}  // namespace kit
