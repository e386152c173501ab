// The player's weapon list and a weapon's fire: the ray from the camera, the
// player's flags on the hit, magazine, reload and rate, automatic fire.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraRig.h"
#include "support/KitFixture.h"

using namespace engine;
using kit::Weapon;
using Refusal = kit::Weapon::Refusal;

namespace {

TEST(WeaponRack, StartsOnTheChosenEntryAndSwitchesOnlyAmongCarriedOnes) {
    kit::PlayerController* player = kitfix::Player();
    kit::WeaponRack* weapons = kitfix::Arm(player, {true, false, true, false, true});
    weapons->firstWeapon = 3;  // not carried in the list: the chosen start comes with the player
    Engine::Step();
    EXPECT_EQ(weapons->currentWeapon, 3);
    EXPECT_TRUE(weapons->IsCarried(3));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(weapons->weaponList[static_cast<size_t>(i)].weapon->ownActive(), i == 3) << i;
    weapons->NextWeapon();
    EXPECT_EQ(weapons->currentWeapon, 4);
    weapons->NextWeapon();
    EXPECT_EQ(weapons->currentWeapon, 0) << "wraps around past the end";
    weapons->PrevWeapon();
    EXPECT_EQ(weapons->currentWeapon, 4);
    EXPECT_FALSE(weapons->SelectWeapon(1));
    EXPECT_FALSE(weapons->SelectWeapon(7));
    EXPECT_EQ(weapons->currentWeapon, 4);
    platform::Input::Edit().weaponStep = -1;
    Engine::Step();
    EXPECT_EQ(weapons->currentWeapon, 3);
}

TEST(WeaponRack, StartingEntryOutsideTheListFallsBackToTheFirstCarried) {
    kit::PlayerController* player = kitfix::Player();
    kit::WeaponRack* weapons = kitfix::Arm(player, {false, true});
    weapons->firstWeapon = 9;
    Engine::Step();
    EXPECT_EQ(weapons->currentWeapon, 1);
}

TEST(Weapon, ShotFromTheCameraHandsTheHitOnAsThePlayers) {
    kit::PlayerController* player = kitfix::Player({0, 1, 0});
    kitfix::Arm(player, {true}, 30);
    SceneObject* npc = kitfix::Npc({0, 0, 12});
    Engine::Step();
    Weapon* gun = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    ASSERT_EQ(gun->Fire(), Refusal::None);
    const auto& hits = kitfix::PartOf(npc)->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].damage, 30);
    EXPECT_TRUE(hits[0].isPlayer);
    EXPECT_FALSE(hits[0].isExplosion);
    EXPECT_EQ(hits[0].attackerPos, player->sceneObject()->GetPosition());
    EXPECT_FLOAT_EQ(npc->GetComponent<kit::NpcHealth>()->hitPoints, 70);
}

TEST(Weapon, KeepsItsRateEmptiesItsMagazineAndReloads) {
    kit::PlayerController* player = kitfix::Player();
    kitfix::Arm(player, {true});
    SceneObject* npc = kitfix::Npc({0, 0, 12}, 1000);
    Engine::Step();
    Weapon* gun = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    EXPECT_EQ(gun->Fire(), Refusal::None);
    EXPECT_EQ(gun->Fire(), Refusal::Cooling);
    Engine::RunFrames(7);
    EXPECT_EQ(gun->Fire(), Refusal::None);
    Engine::RunFrames(7);
    EXPECT_EQ(gun->Fire(), Refusal::None);
    EXPECT_EQ(gun->bulletsLeft, 0);
    EXPECT_TRUE(gun->reloading()) << "the last round starts the reload";
    Engine::RunFrames(7);
    EXPECT_EQ(gun->Fire(), Refusal::Reloading);
    Engine::RunFrames(30);
    EXPECT_EQ(gun->bulletsLeft, 3);
    EXPECT_EQ(gun->Fire(), Refusal::None);
    EXPECT_EQ(kitfix::PartOf(npc)->hits.size(), 4u);
    Time::SetTimeScale(0);
    Engine::RunFrames(10);
    EXPECT_EQ(gun->Fire(), Refusal::Paused);
}

// Presses of the fire button made and let go before the step that reads them
// (five quick clicks) fire once each as the gun's rate lets them, and no more;
// a press the gun cannot answer (empty, reloading) is used up, not kept.
TEST(Weapon, PressesLetGoBeforeTheStepFireOnceEachAtTheGunsRate) {
    kit::PlayerController* player = kitfix::Player();
    kitfix::Arm(player, {true});
    Engine::Step();
    Weapon* gun = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    gun->bulletsPerClip = gun->bulletsLeft = 10;
    platform::Input::Edit().firePresses = 5;
    Engine::Step();
    platform::Input::EndFrame();
    EXPECT_EQ(gun->bulletsLeft, 9) << "the first at once";
    Engine::RunFrames(60);
    EXPECT_EQ(gun->bulletsLeft, 5);
    Engine::RunFrames(60);
    EXPECT_EQ(gun->bulletsLeft, 5) << "five presses, five shots";

    gun->bulletsLeft = 0;
    platform::Input::Edit().firePresses = 3;
    Engine::Step();  // empty: the reload starts and the presses made meanwhile do nothing
    platform::Input::EndFrame();
    Engine::RunFrames(120);
    EXPECT_EQ(gun->bulletsLeft, 10) << "reloaded, and no press kept for after it";
}

TEST(Weapon, LimitedReserveRunsDry) {
    kit::PlayerController* player = kitfix::Player();
    kitfix::Arm(player, {true});
    Engine::Step();
    Weapon* gun = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    gun->ammo = 2;
    gun->bulletsLeft = 0;
    gun->Reload();
    Engine::RunFrames(40);
    EXPECT_EQ(gun->bulletsLeft, 2);
    EXPECT_EQ(gun->ammo, 0);
    gun->bulletsLeft = 0;
    EXPECT_EQ(gun->Fire(), Refusal::Empty);
    EXPECT_FALSE(gun->reloading()) << "nothing left to load";
}

struct AutoCase {
    const char* name;
    bool flag;
    const char* targetTag;
    bool thirdPerson;
    bool fires;
};

class AutomaticFire : public ::testing::TestWithParam<AutoCase> {};

TEST_P(AutomaticFire, FiresByItselfOnlyAtFleshWithTheSwitchOnInFirstPerson) {
    const AutoCase& c = GetParam();
    kit::PlayerController* player = kitfix::Player();
    kitfix::Arm(player, {true});
    SceneObject* target = kitfix::Npc({0, 0, 20});
    target->FindChild("Part")->tag = c.targetTag;
    Weapon::autoFire = c.flag;
    player->Rig()->SetThirdPerson(c.thirdPerson);
    player->LookAt({0, 1.6f, 20});
    Engine::RunFrames(30);
    EXPECT_EQ(!kitfix::PartOf(target)->hits.empty(), c.fires);
}

INSTANTIATE_TEST_SUITE_P(Weapon, AutomaticFire,
                         ::testing::Values(AutoCase{"OnAtFlesh", true, "Flesh", false, true},
                                           AutoCase{"OffAtFlesh", false, "Flesh", false, false},
                                           AutoCase{"OnAtCorpse", true, "no", false, false},
                                           AutoCase{"OnInThirdPerson", true, "Flesh", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Weapon, AutomaticFireSwitchIsClassWideAndOffInAFreshProcess) {
    Weapon::autoFire = true;
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(Weapon::autoFire);
}

}  // namespace
