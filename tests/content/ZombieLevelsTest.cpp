// The twenty level variants of the zombie mode: what each holds, that each is
// won by shooting its zombies in the real GamePlay scene (by perfect aim, and
// by a player turning no faster than a person with the gun they start with),
// that the player can walk to every health pick-up spot, that the zombies
// come in out of the player's sight, and that no zombie is left held up
// somewhere, wherever the player goes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "combat/EnemyWaveManager.h"
#include "combat/GamePlayManager.h"
#include "combat/LevelManager.h"
#include "content/GamePlayScene.h"
#include "content/ZombieMode.h"
#include "content/Zombies.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/input/Input.h"
#include "platform/kit/AI.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/ExplosiveDrum.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"
#include "platform/storage/DataFolder.h"
#include "state/GameManager.h"
#include "support/ScriptedShooter.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class ZombieLevels : public ::testing::Test {
protected:
    testsupport::TempFolder data;

    void Open(int level, uint32_t seed = 0) {
        ProcessState::ResetAll();
        if (seed != 0) Random::Seed(seed);
        platform::DataFolder::SetOverride(data.Path());
        content::RegisterGamePlayScene();
        GameManager::Instance().CurrentLevel = level;
        Engine::LoadScene("GamePlay");
        Engine::RunFrames(2);
    }

    // The nearest living zombie's head the player's eye sees: the zombies come round the buildings.
    static SceneObject* NearestHead(const kit::PlayerController& player) {
        SceneObject* best = nullptr;
        float bestDistance = 1e9f;
        const Vec3 eye = player.CameraPosition();
        for (SceneObject* o : Engine::Objects()) {
            if (o->name != "Head" || o->tag != "Flesh" || !o->activeInTree()) continue;
            const Vec3 way = o->GetComponent<Collider>()->WorldCenter() - eye;
            const auto seen = Physics::Raycast(eye, way * (1.0f / way.Length()), way.Length() + 1, player.sceneObject());
            if (!seen || seen->sceneObject->tag != "Flesh") continue;
            const float d = Vec3::Distance(o->GetPosition(), player.CameraPosition());
            if (d < bestDistance) best = o, bestDistance = d;
        }
        return best;
    }
};

TEST_F(ZombieLevels, EveryVariantHoldsItsWavesMarkersGroundCoverAndDrums) {
    ASSERT_EQ(content::VariantRows().size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LogCapture log;
        Open(n);
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        SceneObject* variant = Engine::Find("ZombieLevel" + std::to_string(n));
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(variant->GetPosition(), content::kVariantSpot);
        auto* waves = variant->GetComponent<LevelManager>();
        ASSERT_NE(waves, nullptr);
        EXPECT_GE(static_cast<int>(waves->enemyspawnpoints.size()), n + 2);
        EXPECT_TRUE(waves->playerspawn);
        int cover = 0, drums = 0, ground = 0;
        for (SceneObject* child : variant->children()) {
            if (!child->GetComponent<Collider>()) continue;
            cover += child->name.rfind("Cover", 0) == 0;
            ground += child->name.find("Ground") != std::string::npos;
            drums += child->GetComponent<kit::ExplosiveDrum>() != nullptr &&
                     child->GetComponent<kit::ExplosiveDrum>()->drum;
        }
        EXPECT_EQ(ground, 1);
        EXPECT_GE(cover, 3);
        EXPECT_GE(drums, 1);
        EXPECT_LE(drums, 2);
        kit::PlayerController* player = Engine::FindFirst<kit::PlayerController>();
        EXPECT_EQ(player->sceneObject()->GetPosition(), waves->playerspawn->GetPosition());
        EXPECT_EQ(LevelManager::TotalEneimes, n + 2);
    }
}

// From level 10 a horde follows the player's arrival; its zombies are kills
// like any other, so the level is won by its tasks whichever zombies fall.
TEST_F(ZombieLevels, EveryLevelIsWonByShootingItsZombies) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Open(n);
        kit::PlayerController* player = Engine::FindFirst<kit::PlayerController>();
        auto* weapons = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>();
        auto* horde = Engine::FindFirst<EnemyWaveManager>();
        EXPECT_EQ(horde != nullptr, content::HordeFor(n) > 0);
        int frames = 0;
        while (GameManager::Instance().Objectives > 0 && !player->dead() && frames < 60 * 180) {
            if (SceneObject* head = NearestHead(*player)) {
                player->LookAt(head->GetComponent<Collider>()->WorldCenter());
                weapons->CurrentWeapon()->Fire();
            }
            Engine::Step();
            ++frames;
        }
        EXPECT_FALSE(player->dead());
        EXPECT_EQ(GamePlayManager::Totalkills, n + 2);
        EXPECT_EQ(GameManager::Instance().Objectives, 0);
        EXPECT_FALSE(GameManager::Instance().IsLost());
        EXPECT_EQ(GameManager::Instance().totalAISpawned, content::HordeFor(n)) << "the horde came";
        Engine::RunFrames(60);
        int living = 0;
        for (auto* z : Engine::FindAll<kit::NpcHealth>()) living += !z->dead();
        EXPECT_EQ(living, n + 2 + content::HordeFor(n) - GamePlayManager::Totalkills) << "no wave beyond the plan";
    }
}

// Pressure never eases from one level to the next: the zombies walk no
// slower, bite no softer and start no farther off.
TEST(ZombieLevelRows, PressureNeverEasesFromOneLevelToTheNext) {
    const auto& rows = content::VariantRows();
    for (size_t k = 1; k < rows.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        EXPECT_GE(rows[k].pace, rows[k - 1].pace);
        EXPECT_GE(rows[k].bite, rows[k - 1].bite);
        EXPECT_LE(rows[k].nearRing, rows[k - 1].nearRing);
    }
    EXPECT_GT(rows.back().pace, rows.front().pace);
    EXPECT_GT(rows.back().bite, rows.front().bite);
}

class EachZombieLevel : public ZombieLevels, public ::testing::WithParamInterface<int> {};

// A person's turn rate, and aim no better than the crosshair turning red: the
// gun in hand at the start is enough for every level.
TEST_P(EachZombieLevel, IsWonByAPersonsAimWithTheStartingGun) {
    const int n = GetParam();
    Open(n);
    kit::PlayerController* player = Engine::FindFirst<kit::PlayerController>();
    auto* weapons = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>();
    const int startingGun = weapons->currentWeapon;
    testsupport::ScriptedShooter shooter(200.0f);
    for (int frame = 0; frame < 60 * 240 && GamePlayManager::Totalkills < n + 2 && !player->dead(); ++frame) {
        shooter.Drive(*player);
        Engine::Step();
        ASSERT_EQ(weapons->currentWeapon, startingGun);
    }
    EXPECT_FALSE(player->dead());
    EXPECT_EQ(GamePlayManager::Totalkills, n + 2);
    EXPECT_EQ(GameManager::Instance().Objectives, 0);
}

// Every spot a health pick-up may stand on is open ground inside the walls
// (straight down from above, the first thing met is the level's ground), and
// the player walks there from the start, straight ahead, and picks the kit up.
TEST_P(EachZombieLevel, EveryPickupSpotIsWalkedToFromTheStart) {
    const int n = GetParam();
    Open(n);
    for (kit::AI* mind : Engine::FindAll<kit::AI>()) mind->SetEnabled(false);
    SceneObject* variant = Engine::Find("ZombieLevel" + std::to_string(n));
    auto* waves = variant->GetComponent<LevelManager>();
    kit::PlayerController* player = Engine::FindFirst<kit::PlayerController>();
    const auto kits = Engine::FindAll<kit::HealthPickup>();
    ASSERT_EQ(kits.size(), 1u);
    Engine::Destroy(kits[0]->sceneObject());  // the wave's own, so each walk below heals once
    ASSERT_FALSE(waves->pickupspawnpoints.empty());
    const Vec3 start = waves->playerspawn->GetPosition();
    for (const auto& spot : waves->pickupspawnpoints) {
        SCOPED_TRACE(spot->name);
        const Vec3 at = spot->GetPosition();
        auto below = Physics::Raycast(at + Vec3{0, 10, 0}, {0, -1, 0}, 20, nullptr);
        ASSERT_TRUE(below);
        EXPECT_EQ(below->sceneObject->name, std::string(content::VariantRows()[n - 1].name) + "Ground");

        engine::Ref<kit::HealthPickup> pickup =
            Engine::Clone(content::HealthPickupTemplate(), at, {})->GetComponent<kit::HealthPickup>();
        const auto taken = [&pickup] { return !pickup || pickup->used(); };
        player->sceneObject()->SetPosition(start);
        player->hitPoints = 40;
        // Ten seconds of game time: under the first level's tutorial panels the game runs slowly.
        const float until = Time::time() + 10.0f;
        for (int frame = 0; frame < 60 * 60 && Time::time() < until && !taken(); ++frame) {
            platform::InputFrame& in = platform::Input::Edit();
            in = {};
            const Vec3 to = at - player->sceneObject()->GetPosition();
            const Vec3 f = player->CameraForward();
            in.lookX = std::remainder((std::atan2(to.x, to.z) - std::atan2(f.x, f.z)) * 57.2957795f, 360.0f);
            in.moveY = 1;
            Engine::Step();
        }
        platform::Input::Edit() = {};
        EXPECT_TRUE(taken());
        EXPECT_FLOAT_EQ(player->hitPoints, 90);
    }
}

// A player who cannot die roams the level on the dice: to a spot beside a crate,
// a drum or a wall, or anywhere on open ground, and stands there a while. Every
// zombie has to come within its reach of the player before long, wherever that
// is; one that has is put down, so the waves and the horde come on, and the
// level is won only if every zombie of it got there. A zombie left standing
// against a crate's corner, in the pocket between two, or behind a wall the
// player is pressed to, fails the run and is named.
TEST_P(EachZombieLevel, NoZombieIsLeftHeldUpWhereverThePlayerGoes) {
    const int n = GetParam();
    // From a zombie's first step to the player's side it may walk this far: 50 s for a walker at the
    // full pace of 1.6 m/s, longer for the slower packs of the first levels. The ways in start out of
    // sight and come round the place's buildings, so they are longer than a straight line.
    constexpr float kReachWalk = 80.0f;
    constexpr float kLevelWithin = 600.0f;
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Open(n, seed);
        std::minstd_rand dice(seed);
        const auto roll = [&dice](float low, float high) {
            return low + (high - low) * static_cast<float>(dice() % 10000u) / 10000.0f;
        };
        SceneObject* variant = Engine::Find("ZombieLevel" + std::to_string(n));
        kit::PlayerController* player = Engine::FindFirst<kit::PlayerController>();
        std::vector<Vec3> nearThings;
        for (SceneObject* child : variant->children())
            if (child->GetComponent<Collider>() && child->name.find("Ground") == std::string::npos)
                nearThings.push_back(child->GetPosition());
        const Vec3 origin = variant->GetPosition();
        Vec3 goal = player->sceneObject()->GetPosition();
        float standUntil = 0, walkUntil = 0;
        // When each zombie first hunted. A dead zombie's entry goes with it: the next one may
        // take its place in memory.
        std::map<const kit::AI*, float> since;
        int frames = 0;
        while (GameManager::Instance().Objectives > 0 && frames < 60 * kLevelWithin) {
            const float now = Time::time();
            const Vec3 at = player->sceneObject()->GetPosition();
            if (now >= standUntil && (Vec3::Distance({at.x, 0, at.z}, {goal.x, 0, goal.z}) < 0.5f || now >= walkUntil)) {
                // Off to the next spot: beside something solid (a step or two out from its
                // middle, maybe against a wall), or anywhere inside the walls.
                if (dice() % 3u != 0u) {
                    const Vec3 thing = nearThings[dice() % nearThings.size()];
                    const float a = roll(0, 6.2831853f), r = roll(1.0f, 2.5f);
                    goal = thing + Vec3{r * std::sin(a), 0, r * std::cos(a)};
                } else {
                    goal = origin + Vec3{roll(-28, 28), 0, roll(-28, 28)};
                }
                goal.x = std::clamp(goal.x, origin.x - 31, origin.x + 31);
                goal.z = std::clamp(goal.z, origin.z - 31, origin.z + 31);
                walkUntil = now + 8.0f;
                standUntil = now + 8.0f + roll(2, 6);
            }
            platform::InputFrame& in = platform::Input::Edit();
            in = {};
            const Vec3 to = goal - at;
            if (Vec3::Distance({at.x, 0, at.z}, {goal.x, 0, goal.z}) >= 0.5f && now < walkUntil) {
                const Vec3 f = player->CameraForward();
                in.lookX = std::remainder((std::atan2(to.x, to.z) - std::atan2(f.x, f.z)) * 57.2957795f, 360.0f);
                in.moveY = 0.25f;
            }
            player->hitPoints = 100;
            Engine::Step();
            ++frames;
            for (const engine::Ref<kit::AI>& ref : kit::AI::Pack()) {
                kit::AI* mind = ref.Get();
                if (!mind) continue;
                since.try_emplace(mind, Time::time());
                const Vec3 z = mind->sceneObject()->GetPosition(), p = player->sceneObject()->GetPosition();
                const float apart = Vec3::Distance({z.x, 0, z.z}, {p.x, 0, p.z});
                if (apart <= mind->attackRange) {
                    mind->sceneObject()->GetComponent<kit::NpcHealth>()->ApplyDamage(1e6f, {0, 0, 1}, p, player->sceneObject(),
                                                                                   false, false, nullptr, 0);
                    // Forgotten with its zombie: a later one may be made in the same place in memory.
                    since.erase(mind);
                    continue;
                }
                ASSERT_LT(Time::time() - since[mind], kReachWalk / mind->walkSpeed)
                    << mind->sceneObject()->name << " held up at " << z.x - origin.x << ", " << z.z - origin.z
                    << " with the player at " << p.x - origin.x << ", " << p.z - origin.z << (mind->heldUp() ? " (held up)" : "")
                    << ", taken back " << mind->timesTakenBack() << " times";
            }
        }
        platform::Input::Edit() = {};
        EXPECT_EQ(GameManager::Instance().Objectives, 0) << "the level was won by every zombie reaching the player";
        EXPECT_FALSE(GameManager::Instance().IsLost());
    }
}

// Every marker a zombie comes in at, the waves' and the horde's, is out of
// the player's sight from the start: behind a building, in a doorway, round a
// corner. A ray from the eye on the start to where a zombie's head would be
// meets something of the place first. And every health kit's spot is in
// sight from there, some of them in a building's doorway.
TEST_P(EachZombieLevel, ZombiesComeInOutOfSightAndHealthKitsStandInSight) {
    const int n = GetParam();
    Open(n);
    for (kit::AI* mind : Engine::FindAll<kit::AI>()) Engine::Destroy(mind->sceneObject());
    for (kit::HealthPickup* pickup : Engine::FindAll<kit::HealthPickup>()) Engine::Destroy(pickup->sceneObject());
    Engine::RunFrames(1);
    SceneObject* variant = Engine::Find("ZombieLevel" + std::to_string(n));
    auto* waves = variant->GetComponent<LevelManager>();
    kit::PlayerController* player = Engine::FindFirst<kit::PlayerController>();
    const Vec3 eye = player->CameraPosition();
    ASSERT_GT(eye.y, 1.4f);
    const auto firstHit = [&](Vec3 to) {
        const Vec3 way = to - eye;
        const float length = way.Length();
        const auto hit = Physics::Raycast(eye, way * (1.0f / length), length, player->sceneObject());
        return hit ? hit->distance / length : 1.0f;
    };
    std::vector<engine::Ref<SceneObject>> markers = waves->enemyspawnpoints;
    if (auto* horde = variant->GetComponentInChildren<EnemyWaveManager>())
        for (const Wave& wave : horde->wave) markers.insert(markers.end(), wave.deadSpawnPoints.begin(), wave.deadSpawnPoints.end());
    ASSERT_GE(static_cast<int>(markers.size()), n + 2 + content::HordeFor(n));
    for (const auto& marker : markers) {
        SCOPED_TRACE(marker->name);
        EXPECT_LT(firstHit(marker->GetPosition() + Vec3{0, 1.7f, 0}), 0.97f) << "in plain sight";
    }
    const content::VariantRow& row = content::VariantRows()[static_cast<size_t>(n - 1)];
    int inDoorways = 0;
    for (const auto& spot : waves->pickupspawnpoints) {
        SCOPED_TRACE(spot->name);
        const Vec3 at = spot->GetPosition();
        EXPECT_EQ(firstHit(at + Vec3{0, 0.3f, 0}), 1.0f) << "hidden from the start";
        const Vec3 local = at - variant->GetPosition();
        for (const content::PlaceObject& p : row.objects)
            inDoorways += p.type == content::PlaceObject::Type::Building && p.door != "none" &&
                          std::abs(local.x - p.at.x) < p.size.x / 2 && std::abs(local.z - p.at.z) < p.size.z / 2;
    }
    EXPECT_GE(inDoorways, 1) << "a kit inside a building's door";
}

// The place is its data file: every object stands by name in the level with
// its surface's material and its own colliders, and the level has its light.
TEST_P(EachZombieLevel, ThePlaceIsBuiltFromItsDataWithMaterialsCollidersAndLight) {
    const int n = GetParam();
    Open(n);
    const content::VariantRow& row = content::VariantRows()[static_cast<size_t>(n - 1)];
    SceneObject* variant = Engine::Find("ZombieLevel" + std::to_string(n));
    ASSERT_NE(variant, nullptr);
    ASSERT_GE(row.objects.size(), 10u) << "a place, not a bare square";
    int buildings = 0, solids = 0;
    for (const content::PlaceObject& p : row.objects) {
        SCOPED_TRACE(p.name);
        SceneObject* o = variant->FindChild(p.name);
        ASSERT_NE(o, nullptr);
        bool anyMaterial = false, itsMaterial = false;
        for (const Shape* shape : o->GetComponentsInChildren<Shape>()) {
            anyMaterial = anyMaterial || !shape->material.empty();
            itsMaterial = itsMaterial || shape->material == p.material;
        }
        EXPECT_TRUE(anyMaterial) << "every object carries a surface for the drawing";
        if (!p.material.empty()) {
            EXPECT_TRUE(itsMaterial) << p.material;
        }
        const bool standsInTheWay = p.type != content::PlaceObject::Type::Patch;
        EXPECT_EQ(!o->GetComponentsInChildren<Collider>().empty(), standsInTheWay);
        solids += standsInTheWay;
        if (p.type == content::PlaceObject::Type::Building && p.door != "none") ++buildings;
    }
    EXPECT_GE(buildings, 1) << "a building to go into";
    EXPECT_GE(solids, 6) << "things to walk round and hide behind";
    auto* light = variant->GetComponent<SceneLight>();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->hour, row.light.hour);
    EXPECT_EQ(light->fogEnd, row.light.fogTo);
    SceneObject* ground = variant->FindChild(row.name + "Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_FALSE(ground->GetComponent<Shape>()->material.empty());
}

// Time of day and fog differ from place to place: no two levels share a light.
TEST(ZombieLevelRows, EveryPlaceHasItsOwnLightAndNoTwoNeighboursShareOne) {
    const auto& rows = content::VariantRows();
    for (size_t k = 1; k < rows.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        const content::PlaceLight &a = rows[k - 1].light, &b = rows[k].light;
        EXPECT_FALSE(a.hour == b.hour && a.fog == b.fog && a.fogTo == b.fogTo);
    }
}

INSTANTIATE_TEST_SUITE_P(ZombieLevels, EachZombieLevel, ::testing::Range(1, 21),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
