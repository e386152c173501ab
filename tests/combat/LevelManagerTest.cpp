// Enemy waves: the player's start marker, waves of at most four with a health
// pick-up each, markers taken in order across waves, the next wave on the
// first frame that finds the wave counter at 0 or below.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/GamePlayManager.h"
#include "combat/LevelManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/kit/AI.h"
#include "platform/kit/HealthPickup.h"
#include "state/GameManager.h"
#include "support/CombatArena.h"

using namespace engine;

namespace {

// Markers k at (4k, 0, 30): the x coordinate of a zombie just spawned names its marker.
LevelManager* Waves(int markers, bool withPlayer = true) {
    // Far from the start marker at (1, 1, 2), so that a player who was never moved is noticed.
    if (withPlayer) arena::Player({0, 1, -50});
    BuildScope scope;
    SceneObject* root = Engine::CreateObject("Variant");
    auto* waves = root->AddComponent<LevelManager>();
    SceneObject* start = Engine::CreateObject("PlayerSpawn", root);
    start->position = {1, 1, 2};
    start->rotation = Quat::Euler(0, 90, 0);
    waves->playerspawn = start;
    // The list's order is what the waves follow. A count below the size of a wave is allowed, and
    // one test uses it to make the wave fail.
    for (int k = 0; k < markers; ++k) {
        SceneObject* m = Engine::CreateObject("EnemySpawn" + std::to_string(k), root);
        m->position = {4.0f * k, 0, 30};
        waves->enemyspawnpoints.push_back(m);
    }
    // A single kind, so the choice of enemy cannot affect a result.
    waves->spawnenemies = {content::ZombieTemplate(content::ZombieKindNamed("Walker"))};
    waves->pickhealth = content::HealthPickupTemplate();
    return waves;
}

// A dead zombie can still be found in the scene, so the dead have to be filtered out.
std::vector<kit::NpcHealth*> Living() {
    std::vector<kit::NpcHealth*> out;
    for (auto* z : Engine::FindAll<kit::NpcHealth>())
        if (!z->dead()) out.push_back(z);
    return out;
}

// Rounding forgives a zombie that has moved a little: x = 8.3 still gives marker 2. Beyond 2 units
// it would count for the neighbour, so call this right after a spawn. Sorting makes the result
// independent of the order of the search.
std::vector<int> MarkersOf(const std::vector<kit::NpcHealth*>& zombies) {
    std::vector<int> markers;
    for (auto* z : zombies) markers.push_back(static_cast<int>(std::lround(z->sceneObject()->GetPosition().x / 4.0f)));
    std::sort(markers.begin(), markers.end());
    return markers;
}

// Left in the order found, because the wave test takes the second entry for the second wave's
// pick-up.
std::vector<int> PickupMarkers() {
    std::vector<int> markers;
    for (auto* p : Engine::FindAll<kit::HealthPickup>())
        markers.push_back(static_cast<int>(std::lround(p->sceneObject()->GetPosition().x / 4.0f)));
    return markers;
}

// The counters fall within this call, with no step needed, but a new wave waits for the next
// frame. Several calls in a row are therefore deaths in the same frame.
void Kill(kit::NpcHealth* z) { z->ApplyDamage(10000, {0, 0, 1}, {}, nullptr, false, false, nullptr, 0); }

// The total is the level plus 2, dealt out in fours: level 3 gives 5, a wave of four and then one
// of one.
struct WavePlan {
    int level;
    // TotalEneimes counts enemies still to be killed, not those still to be spawned: it holds the
    // full total after the first wave is out and reaches 0 with the last death.
    int total;
    int waves;
    std::vector<int> firstWave;
    std::vector<int> secondWave;  // empty: the first is the only one
};

class WavePlans : public ::testing::TestWithParam<WavePlan> {};

// Plays a level through: first wave, all dead, second wave if there is one, all dead, then a few
// idle frames. Twelve markers are more than the longest plan uses, so none of these waves runs
// short.
TEST_P(WavePlans, LevelSizesItsWavesAndTheyTakeTheMarkersInOrder) {
    const WavePlan& plan = GetParam();
    GameManager::Instance().CurrentLevel = plan.level;
    LevelManager* waves = Waves(12);
    Engine::Step();
    EXPECT_EQ(LevelManager::TotalEneimes, plan.total);
    EXPECT_EQ(waves->levelWaves, plan.waves - 1) << "the first wave is already out";
    EXPECT_EQ(LevelManager::levelEnemies, static_cast<int>(plan.firstWave.size()));
    auto first = Living();
    EXPECT_EQ(MarkersOf(first), plan.firstWave);
    ASSERT_EQ(PickupMarkers().size(), 1u);
    const int lastMarker = plan.firstWave.back();
    // On level 1 the last marker is 2, so the pick-up may stand at 0 or 1. The exact marker is
    // drawn, hence a bound and not a value.
    EXPECT_LE(PickupMarkers()[0], std::max(0, lastMarker - 1)) << "the pick-up stands at a marker below the last one";

    for (auto* z : first) Kill(z);
    EXPECT_EQ(LevelManager::levelEnemies, 0);
    Engine::Step();
    auto second = Living();
    EXPECT_EQ(MarkersOf(second), plan.secondWave);
    const std::vector<int> pickups = PickupMarkers();
    // Where the plan has a single wave, the step after its last death must add neither zombies nor
    // a pick-up.
    ASSERT_EQ(pickups.size(), plan.secondWave.empty() ? 1u : 2u);
    if (!plan.secondWave.empty()) {
        EXPECT_LE(pickups[1], plan.secondWave.back() - 1);
    }
    for (auto* z : second) Kill(z);
    // Several frames, to give a surplus wave the chance to appear.
    Engine::RunFrames(3);
    EXPECT_TRUE(Living().empty()) << "no wave beyond the plan";
    EXPECT_EQ(LevelManager::TotalEneimes, 0);
    EXPECT_EQ(waves->levelWaves, 0);
}

// Totals of 3 and 4 fit in one wave, 5 is the first to spill over, and 8 fills two waves exactly.
INSTANTIATE_TEST_SUITE_P(LevelManager, WavePlans,
                         ::testing::Values(WavePlan{1, 3, 1, {0, 1, 2}, {}}, WavePlan{2, 4, 1, {0, 1, 2, 3}, {}},
                                           WavePlan{3, 5, 2, {0, 1, 2, 3}, {4}},
                                           WavePlan{6, 8, 2, {0, 1, 2, 3}, {4, 5, 6, 7}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

// Pick-up spots of their own: every wave's pick-up stands on spot spn modulo
// their number, never among the enemy markers; a missing spot is an error
// line and no pick-up.
TEST(LevelManager, PickupsStandOnTheirOwnSpotsByTheDrawnIndex) {
    GameManager::Instance().CurrentLevel = 9;  // 11: waves of 4, 4 and 3
    LevelManager* waves = Waves(12);
    // Two spots for three waves, so at least one is used again. Neither coincides with an enemy
    // marker, which all lie at z = 30.
    std::vector<Vec3> spots = {{-6, 0, -50}, {6, 0, -50}};
    {
        BuildScope scope;
        for (const Vec3& at : spots) {
            SceneObject* spot = Engine::CreateObject("PickupSpawn");
            spot->position = at;
            waves->pickupspawnpoints.push_back(spot);
        }
    }
    Engine::Step();
    for (int wave = 0; wave < 3; ++wave) {
        SCOPED_TRACE("wave " + std::to_string(wave + 1));
        const auto pickups = Engine::FindAll<kit::HealthPickup>();
        ASSERT_EQ(pickups.size(), static_cast<size_t>(wave + 1));
        // The newest pick-up is the last one found. With two spots an spn of 5 means spot 1. It is
        // compared before the kills below, since the next wave may draw another number.
        EXPECT_EQ(pickups.back()->sceneObject()->GetPosition(), spots[static_cast<size_t>(waves->spn) % spots.size()]);
        for (auto* z : Living()) Kill(z);
        Engine::Step();
    }

    LogCapture log;
    // With one entry the modulo gives 0 whatever was drawn, so the missing spot is certain to be
    // chosen.
    waves->pickupspawnpoints = {nullptr};
    // The level's three waves are used up by now, so one more wave of one enemy is granted by hand
    // and sent directly. The count of pick-ups must stay at 3.
    waves->levelWaves = 1;
    LevelManager::TotalEneimes = 1;
    waves->SpawnWave();
    EXPECT_EQ(Engine::FindAll<kit::HealthPickup>().size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LevelManager: no spawn point " + std::to_string(waves->spn) + " for the health pick-up !"));
}

TEST(LevelManager, PlacesThePlayerOnItsMarkerBeforeTheFirstWave) {
    LevelManager* waves = Waves(4);
    Engine::Step();
    SceneObject* body = Engine::FindFirst<kit::PlayerController>()->sceneObject();
    EXPECT_EQ(body->GetPosition(), waves->playerspawn->GetPosition());
    EXPECT_EQ(body->GetRotation(), waves->playerspawn->GetRotation());
}

// Level 3 has five enemies. The counter starts at 4 and stands at 1 after three kills, which holds
// the wave back. The fifth enemy takes marker 4, as the markers carry on from the first wave.
TEST(LevelManager, NextWaveComesOnTheFrameAfterTheLastKillOfTheWave) {
    GameManager::Instance().CurrentLevel = 3;
    Waves(6);
    Engine::Step();
    auto first = Living();
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 3; ++i) Kill(first[static_cast<size_t>(i)]);
    Engine::Step();
    EXPECT_EQ(Living().size(), 1u) << "three of four dead: no wave yet";
    Kill(first[3]);
    EXPECT_EQ(Living().size(), 0u) << "the kill itself spawns nothing";
    Engine::Step();
    EXPECT_EQ(MarkersOf(Living()), std::vector<int>{4});
    EXPECT_EQ(LevelManager::levelEnemies, 1);
}

// The counter does not ask which wave a dead zombie belonged to: the stranger and three of the
// first wave make four deaths and bring it to 0.
TEST(LevelManager, DeathOfAZombieFromElsewhereBringsTheNextWaveEarly) {
    GameManager::Instance().CurrentLevel = 6;  // 8: two waves of four
    Waves(10);
    SceneObject* stranger = arena::Zombie({-20, 0, 0});
    Engine::Step();
    auto first = Living();
    // Living also returns the stranger, who must not be counted as one of the wave.
    std::erase(first, stranger->GetComponent<kit::NpcHealth>());
    ASSERT_EQ(first.size(), 4u);
    Kill(stranger->GetComponent<kit::NpcHealth>());
    for (int i = 0; i < 3; ++i) Kill(first[static_cast<size_t>(i)]);
    Engine::Step();
    EXPECT_EQ(Living().size(), 1u + 4u) << "one of the first wave still stands beside the second";
    Kill(first[3]);
    // The second wave set the counter to 4, and the leftover's death takes one off.
    EXPECT_EQ(LevelManager::levelEnemies, 3) << "it counts against the new wave";
}

// Two deaths in one frame (a drum blast) used to take the counter past 0 for
// good: the next wave never came and the level could not be won.
TEST(LevelManager, TwoDeathsInOneFrameOvershootZeroAndTheNextWaveStillComes) {
    GameManager::Instance().CurrentLevel = 6;
    Waves(10);
    Engine::Step();
    auto first = Living();
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 3; ++i) Kill(first[static_cast<size_t>(i)]);
    // Made after the list of the first wave was taken, so it needs no removing from it.
    SceneObject* stranger = arena::Zombie({-20, 0, 0});
    ASSERT_EQ(LevelManager::levelEnemies, 1);
    // No step between these two kills, so the counter goes from 1 to -1 before a frame can look at
    // it.
    Kill(first[3]);
    Kill(stranger->GetComponent<kit::NpcHealth>());
    EXPECT_EQ(LevelManager::levelEnemies, -1);
    Engine::Step();
    // Five of the eight are dead, so three are owed and the second wave is three strong, not four.
    // The counter is set to 3 afresh; adding to the -1 would give 2.
    EXPECT_EQ(MarkersOf(Living()), (std::vector<int>{4, 5, 6}))
        << "the three still owed, on the markers after the first wave's";
    EXPECT_EQ(LevelManager::levelEnemies, 3);
    for (auto* z : Living()) Kill(z);
    Engine::RunFrames(3);
    EXPECT_TRUE(Living().empty()) << "no wave beyond the plan";
    EXPECT_EQ(LevelManager::TotalEneimes, 0);
    EXPECT_EQ(PickupMarkers().size(), 2u) << "one pick-up a wave, none for an empty one";
}

// Two strangers and three of the wave make five deaths, the whole total of level 3, so
// TotalEneimes is 0 while one zombie still stands. The counter at -1 would call for a wave, but
// with nobody owed none is sent and levelWaves keeps its 1.
TEST(LevelManager, WhenDeathsFromElsewhereSettleTheLevelNoEmptyWaveIsSent) {
    GameManager::Instance().CurrentLevel = 3;  // 5: four, then one
    LevelManager* waves = Waves(10);
    Engine::Step();
    auto first = Living();
    ASSERT_EQ(first.size(), 4u);
    for (int i = 0; i < 2; ++i) Kill(arena::Zombie({-20.0f - 3.0f * i, 0, 0})->GetComponent<kit::NpcHealth>());
    for (int i = 0; i < 3; ++i) Kill(first[static_cast<size_t>(i)]);
    ASSERT_EQ(LevelManager::TotalEneimes, 0);
    ASSERT_EQ(LevelManager::levelEnemies, -1);
    Engine::RunFrames(3);
    EXPECT_EQ(Living().size(), 1u) << "only the first wave's last zombie";
    EXPECT_EQ(PickupMarkers().size(), 1u) << "no pick-up for a wave of nobody";
    EXPECT_EQ(waves->levelWaves, 1);
}

// The counter takes the planned size of the wave before the zombies are placed, so it reads 4 with
// three standing. The pick-up comes after the last zombie, so a wave that breaks off has none.
TEST(LevelManager, TooFewMarkersStopTheWaveAtTheFirstMissingOneWithoutItsPickup) {
    GameManager::Instance().CurrentLevel = 2;  // a wave of four
    LogCapture log;
    LevelManager* waves = Waves(3);
    Engine::Step();
    EXPECT_EQ(MarkersOf(Living()), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(PickupMarkers().empty());
    EXPECT_TRUE(log.ContainsText("no enemy spawn point 3"));
    EXPECT_EQ(waves->levelWaves, 0) << "lowered before the wave failed";
    EXPECT_EQ(LevelManager::levelEnemies, 4);
}

TEST(LevelManager, EmptyEnemyListSpawnsNothingAndSaysSo) {
    LogCapture log;
    LevelManager* waves = Waves(5);
    // Emptied before the first step, which is when the first wave picks its enemies.
    waves->spawnenemies.clear();
    Engine::Step();
    EXPECT_TRUE(Living().empty());
    EXPECT_TRUE(PickupMarkers().empty());
    EXPECT_TRUE(log.ContainsText("spawnenemies is empty"));
}

TEST(LevelManager, WithoutAPlayerNothingIsPlacedAndNoWaveComes) {
    LogCapture log;
    LevelManager* waves = Waves(5, false);
    // A number no plan here produces; finding it unchanged shows that the level's total was never
    // worked out.
    LevelManager::TotalEneimes = 42;
    // More than one frame, because a wave could also come from the check made on later frames.
    Engine::RunFrames(3);
    EXPECT_TRUE(Living().empty());
    EXPECT_EQ(LevelManager::TotalEneimes, 42) << "set-up stopped before the plan";
    EXPECT_EQ(waves->levelWaves, 0);
    EXPECT_TRUE(log.ContainsText("no FPS player in the scene"));
}

}  // namespace
