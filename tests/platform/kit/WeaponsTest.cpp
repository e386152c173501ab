// The player's weapon list and a weapon's fire: the ray from the camera, the
// player's flags on the hit, magazine, reload and rate, automatic fire; with
// handling on, the kick on the view, the damage's fall-off and a gun put away
// before the next is taken out.
#include <gtest/gtest.h>

#include <cmath>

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
    Weapon::handlingOn = true;
    kit::CameraRig::kickShown = 0.3f;
    engine::ProcessState::ResetAll();
    EXPECT_FALSE(Weapon::autoFire);
    EXPECT_FALSE(Weapon::handlingOn) << "a fresh process shoots straight, as the headless game does";
    EXPECT_EQ(kit::CameraRig::kickShown, 1.0f);
}

// Degrees a direction is above the level and right of straight ahead (+z).
float Up(Vec3 d) { return std::asin(d.Normalized().y) * 180 / 3.14159265f; }
float Right(Vec3 d) { return std::atan2(d.x, d.z) * 180 / 3.14159265f; }

struct KickCase {
    const char* name;
    bool handling;
    float shown;      // the share of the kick the view shows
    float viewShare;  // of the pattern's kick, what the camera climbs
    float shotShare;  // and what the shots climb
};

class Recoil : public ::testing::TestWithParam<KickCase> {};

// Five shots at the gun's rate: each lifts the view by the gun's climb, a burst's later shots more, and moves it
// along the sideways pattern; the shots go where the whole kick sends them, whatever share the view shows. Once
// they stop the view settles back to where it was aimed, and the next shot begins a new burst.
TEST_P(Recoil, ABurstClimbsGrowingAlongThePatternAndSettlesBackOnceItStops) {
    const KickCase& c = GetParam();
    Weapon::handlingOn = c.handling;
    kit::CameraRig::kickShown = c.shown;
    kit::PlayerController* player = kitfix::Player();
    kitfix::Arm(player, {true});
    Engine::Step();
    Weapon* gun = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    gun->bulletsPerClip = gun->bulletsLeft = 30;
    gun->handling = {.spread = 0, .aimedSpread = 0, .climb = 1.0f, .side = 0.5f, .growth = 0.2f, .settle = 10};
    float up = 0, right = 0, lastShotAt = 0;
    for (int shot = 0; shot < 5; ++shot) {
        ASSERT_EQ(gun->Fire(), Refusal::None) << shot;
        lastShotAt = Time::time();
        EXPECT_NEAR(Up(gun->lastShotDirection()), c.shotShare * up, 1e-3f) << "shot " << shot << " left from the kick so far";
        EXPECT_NEAR(Right(gun->lastShotDirection()), c.shotShare * right, 5e-3f) << shot;
        up += 1.0f * (1 + 0.2f * static_cast<float>(shot));
        right += 0.5f * std::sin(1.1f + 0.9f * static_cast<float>(shot));
        Engine::RunFrames(7);  // past the rate, short of the settling
        EXPECT_NEAR(Up(player->CameraForward()), c.viewShare * up, 1e-3f) << shot;
        EXPECT_NEAR(Right(player->CameraForward()), c.viewShare * right, 1e-3f) << shot;
    }
    // Straight back at 10 degrees a second from 0.15 s after the last shot: about half way, then all the way.
    const float size = std::hypot(up, right);
    Engine::RunFrames(static_cast<int>(std::lround((0.05f + size / 20) * 60)));
    const float left = 1 - (Time::time() - lastShotAt - 0.15f) * 10 / size;
    ASSERT_GT(left, 0.4f);
    ASSERT_LT(left, 0.6f);
    EXPECT_NEAR(Up(player->CameraForward()), c.viewShare * up * left, 0.02f);
    EXPECT_NEAR(Right(player->CameraForward()), c.viewShare * right * left, 0.02f);
    Engine::RunFrames(static_cast<int>(std::lround(size / 20 * 60)) + 2);
    EXPECT_NEAR(Up(player->CameraForward()), 0, 1e-4f);
    EXPECT_NEAR(Right(player->CameraForward()), 0, 1e-4f);
    ASSERT_EQ(gun->Fire(), Refusal::None);
    Engine::Step();
    EXPECT_NEAR(Up(player->CameraForward()), c.viewShare * 1.0f, 1e-3f) << "a new burst climbs from the start";
}

// A gun that fires slowly starts settling soon after its shot, not after its long rate: a marksman's rifle is
// back on its mark before it can fire again.
TEST(Weapon, ASlowGunsViewIsBackBeforeItsNextShot) {
    Weapon::handlingOn = true;
    kit::PlayerController* player = kitfix::Player();
    kitfix::Arm(player, {true});
    Engine::Step();
    Weapon* gun = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    gun->fireRate = 1.2f;
    gun->handling = {.spread = 0, .aimedSpread = 0, .climb = 5, .side = 0, .growth = 0, .settle = 8};
    ASSERT_EQ(gun->Fire(), Refusal::None);
    Engine::RunFrames(6);
    EXPECT_NEAR(Up(player->CameraForward()), 5, 1e-3f);
    Engine::RunFrames(66);  // 1.2 s
    EXPECT_NEAR(Up(player->CameraForward()), 0, 1e-4f);
    EXPECT_EQ(gun->Fire(), Refusal::None);
}

INSTANTIATE_TEST_SUITE_P(Weapon, Recoil,
                         ::testing::Values(KickCase{"Off", false, 1, 0, 0}, KickCase{"On", true, 1, 1, 1},
                                           KickCase{"OnWithLessMotion", true, 0.3f, 0.3f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Full damage to 20 m, then evenly down to 40 % at the 100 m range; with handling off the whole of it anywhere.
TEST(Weapon, DamageFallsOffFromItsFullDistanceToTheFloorAtItsRange) {
    kit::PlayerController* player = kitfix::Player({0, 1, 0});
    kitfix::Arm(player, {true}, 100);
    SceneObject* npc = kitfix::Npc({0, 0, 60}, 1000);
    Engine::Step();
    Weapon* gun = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    gun->range = 100;
    gun->handling.fullDamageTo = 20;
    gun->handling.damageFloor = 0.4f;
    struct Row {
        bool handling;
        float distance, damage;
    };
    const Row rows[] = {{true, 0, 100},  {true, 20, 100},   {true, 60, 70},  {true, 100, 40},
                        {true, 500, 40}, {false, 60, 100}, {false, 100, 100}};
    for (const Row& row : rows) {
        Weapon::handlingOn = row.handling;
        EXPECT_NEAR(gun->DamageAt(row.distance), row.damage, 1e-3f) << row.distance << (row.handling ? " on" : " off");
    }
    // A real shot: the zombie's front is 0.2 m short of 60 m.
    Weapon::handlingOn = true;
    ASSERT_EQ(gun->Fire(), Refusal::None);
    ASSERT_EQ(kitfix::PartOf(npc)->hits.size(), 1u);
    EXPECT_NEAR(kitfix::PartOf(npc)->hits[0].damage, 70.15f, 0.05f);
}

// With handling on a switch puts the gun in hand away over its holster time (a quarter of its reload), in which it
// neither fires nor reloads; only then is the next one active. A choice meanwhile changes where the switch goes,
// and choosing the gun in hand again keeps it.
TEST(WeaponRack, WithHandlingOnTheGunInHandIsPutAwayBeforeTheNextIsTakenOut) {
    Weapon::handlingOn = true;
    kit::PlayerController* player = kitfix::Player();
    kit::WeaponRack* weapons = kitfix::Arm(player, {true, true, true});
    Engine::Step();
    Weapon* first = weapons->CurrentWeapon();
    first->reloadTime = 1.6f;  // put away in 0.4 s
    EXPECT_FLOAT_EQ(first->HolsterTime(), 0.4f);
    ASSERT_TRUE(weapons->SelectWeapon(1));
    EXPECT_EQ(weapons->currentWeapon, 0);
    EXPECT_EQ(weapons->switchingTo(), 1);
    EXPECT_EQ(first->Fire(), Refusal::PuttingAway);
    first->bulletsLeft = 0;
    first->Reload();
    EXPECT_FALSE(first->reloading());
    Engine::RunFrames(12);
    EXPECT_NEAR(weapons->PutAwayShare(), 0.5f, 0.03f);
    weapons->NextWeapon();  // on from where the switch goes
    EXPECT_EQ(weapons->switchingTo(), 2);
    Engine::RunFrames(12);
    EXPECT_EQ(weapons->currentWeapon, 2);
    EXPECT_EQ(weapons->switchingTo(), -1);
    EXPECT_FALSE(first->sceneObject()->ownActive());
    EXPECT_FALSE(first->puttingAway());
    EXPECT_EQ(weapons->CurrentWeapon()->Fire(), Refusal::None);

    Weapon* held = weapons->CurrentWeapon();
    ASSERT_TRUE(weapons->SelectWeapon(0));
    Engine::RunFrames(6);
    ASSERT_TRUE(weapons->SelectWeapon(2));
    EXPECT_EQ(weapons->switchingTo(), -1);
    Engine::RunFrames(60);
    EXPECT_EQ(weapons->currentWeapon, 2) << "choosing the gun in hand again kept it";
    Engine::RunFrames(10);
    EXPECT_EQ(held->Fire(), Refusal::None);
}

}  // namespace
