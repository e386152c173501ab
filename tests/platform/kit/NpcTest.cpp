// The zombie's kit parts: walking at the player and biting with a pause, the
// pack spreading round the player, hit points with the kill step inside the
// killing hit, the ragdoll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "support/KitFixture.h"

using namespace engine;

namespace {

TEST(AI, WalksUpToThePlayerAndBitesWithAPauseBetweenBites) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kit::PlayerController* player = kitfix::Player({0, 1, 0});
    SceneObject* npc = kitfix::Npc({0, 0, 10});
    auto* mind = npc->GetComponent<kit::AI>();
    mind->walkSpeed = 2;
    mind->attackDamage = 15;
    mind->attackPause = 1;
    int frames = 0;
    while (mind->bites() == 0 && frames < 600) {
        Engine::Step();
        ++frames;
    }
    const float reached = npc->GetPosition().z;
    EXPECT_LE(reached, mind->attackRange + 0.01f);
    EXPECT_GT(reached, 1.0f) << "stops in reach, not inside the player";
    EXPECT_GT(frames, 60 * 4) << "about 8.5 units at 2 a second, then half a pause";
    EXPECT_FLOAT_EQ(player->hitPoints, 85);
    Engine::RunFrames(59);
    EXPECT_EQ(mind->bites(), 1);
    Engine::RunFrames(2);
    EXPECT_EQ(mind->bites(), 2);
}

// A wall in the way in: off to one side of the straight line the walk slides
// along its face; square across it, with nothing sideways to slide along, the
// zombie has to turn aside to get round.
struct WallInTheWay {
    const char* name;
    float playerX;
    float wallWidth;
};

class GetsRound : public ::testing::TestWithParam<WallInTheWay> {};

TEST_P(GetsRound, AWallAndBites) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kit::PlayerController* player = kitfix::Player({GetParam().playerX, 1, 0});
    kitfix::Block("Wall", {0, 1, 5}, {GetParam().wallWidth, 3, 0.5f});
    SceneObject* npc = kitfix::Npc({0, 0, 10});
    Engine::RunFrames(900);
    EXPECT_GT(npc->GetComponent<kit::AI>()->bites(), 0);
    EXPECT_LT(player->hitPoints, 100);
}

INSTANTIATE_TEST_SUITE_P(AI, GetsRound,
                         ::testing::Values(WallInTheWay{"AtItsEnd", 2, 2}, WallInTheWay{"SquareAcrossTheWay", 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

float Flat(Vec3 a, Vec3 b) { return Vec3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }

// Pressed against a crate's face near its end with its place beyond the crate,
// at an angle where a slide along the face makes just half a step: the walk
// used to slide one way and turn back the other, frame after frame, for good
// (a Runner at full health, a few steps from the player, for game-hours). It goes
// round the crate and bites.
TEST(AI, GoesRoundACrateFromTheEndOfItsFaceInsteadOfRockingThere) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kitfix::Block("Crate", {0, 0.6f, 0}, {1.6f, 1.2f, 1.0f});
    kit::PlayerController* player = kitfix::Player({-2.92f, 1, 2.71f});
    SceneObject* npc = kitfix::Npc({0.62f, 0, -0.843f});
    auto* mind = npc->GetComponent<kit::AI>();
    mind->radius = 0.2975f;
    mind->walkSpeed = 3.904f;
    Engine::RunFrames(60 * 10);
    EXPECT_GT(mind->bites(), 0);
    EXPECT_LT(player->hitPoints, 100);
    EXPECT_EQ(mind->timesTakenBack(), 0) << "led round, not taken back";
}

// Shut in a pen with no way out, a zombie makes no headway: after two windows
// it is taken back to where it came in, if nobody stands there and the player
// cannot see it; in plain view it stays where it is held.
struct Penned {
    const char* name;
    Vec3 cameIn;
    bool takenBack;
};

class HeldUpInAPen : public ::testing::TestWithParam<Penned> {};

// Four walls round (10, 0, 0), with the zombie put inside.
void ShutInAPen(SceneObject* npc) {
    for (Vec3 wall : {Vec3{10, 1, 1.5f}, Vec3{10, 1, -1.5f}})
        kitfix::Block("PenWall", wall, {3.6f, 3, 0.3f});
    for (Vec3 wall : {Vec3{11.5f, 1, 0}, Vec3{8.5f, 1, 0}})
        kitfix::Block("PenWall", wall, {0.3f, 3, 3.6f});
    npc->SetPosition({10, 0, 0});
}

TEST_P(HeldUpInAPen, IsTakenBackWhereItCameInOnlyOutOfThePlayersSight) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kit::PlayerController* player = kitfix::Player({0, 1, 0});  // looking along +z
    SceneObject* npc = kitfix::Npc(GetParam().cameIn);
    auto* mind = npc->GetComponent<kit::AI>();
    Engine::RunFrames(1);
    ShutInAPen(npc);
    Engine::RunFrames(static_cast<int>(60 * kit::AI::kHeldUpWindow) + 30);
    EXPECT_TRUE(mind->heldUp());
    EXPECT_EQ(mind->timesTakenBack(), 0) << "one window: led round the other way first";
    Engine::RunFrames(60 * 25);
    EXPECT_EQ(mind->timesTakenBack() > 0, GetParam().takenBack);
    EXPECT_EQ(mind->bites() > 0, GetParam().takenBack);
    EXPECT_EQ(player->hitPoints < 100, GetParam().takenBack);
    if (!GetParam().takenBack) {
        EXPECT_LT(Flat(npc->GetPosition(), {10, 0, 0}), 1.5f) << "still in the pen";
    }
}

INSTANTIATE_TEST_SUITE_P(AI, HeldUpInAPen,
                         ::testing::Values(Penned{"CameInBehindThePlayer", {0, 0, -20}, true},
                                           Penned{"CameInInPlainView", {0, 0, 20}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Of the spots the pack came in at, a penned zombie is taken back to the
// nearest to the player that is free and out of sight: not the first that
// came in (farther off), not its own (in plain view).
TEST(AI, IsTakenBackToTheNearestSpotOutOfTheWayAndOutOfSight) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kit::PlayerController* player = kitfix::Player({0, 1, 0});  // looking along +z
    player->hitPoints = player->maxHitPoints = 1e9f;
    kitfix::Npc({0, 0, -25});
    kitfix::Npc({-6, 0, -12});
    SceneObject* npc = kitfix::Npc({0, 0, 20});
    auto* mind = npc->GetComponent<kit::AI>();
    Engine::RunFrames(1);
    ShutInAPen(npc);
    for (int frame = 0; frame < 60 * 30 && mind->timesTakenBack() == 0; ++frame) Engine::RunFrames(1);
    ASSERT_EQ(mind->timesTakenBack(), 1);
    EXPECT_LT(Flat(npc->GetPosition(), {-6, 0, -12}), 0.5f);
}

// Zombies that set off in single file, or bunched on one spot, end up round
// the player: every one in reach and biting, none overlapping another once
// under way (from the fifth second), spread over the circle rather than
// queued on one side.
struct PackStart {
    const char* name;
    std::vector<Vec3> feet;
};

class PackSurrounds : public ::testing::TestWithParam<PackStart> {};

TEST_P(PackSurrounds, EveryOneBitesFromItsOwnSide) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kit::PlayerController* player = kitfix::Player({0, 1, 0});
    player->hitPoints = 1e6f;
    std::vector<kit::AI*> pack;
    for (Vec3 at : GetParam().feet) pack.push_back(kitfix::Npc(at)->GetComponent<kit::AI>());
    int mostInReach = 0;
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        Engine::Step();
        int inReach = 0;
        for (size_t i = 0; i < pack.size(); ++i) {
            const Vec3 a = pack[i]->sceneObject()->GetPosition();
            inReach += Flat(a, player->sceneObject()->GetPosition()) <= pack[i]->attackRange;
            for (size_t j = i + 1; frame >= 60 * 5 && j < pack.size(); ++j)
                closest = std::min(closest, Flat(a, pack[j]->sceneObject()->GetPosition()) - pack[i]->radius -
                                                pack[j]->radius);
        }
        mostInReach = std::max(mostInReach, inReach);
    }
    EXPECT_EQ(mostInReach, static_cast<int>(pack.size()));
    EXPECT_GT(closest, 0.0f) << "two bodies overlapped";
    // Spread: the bearings round the player leave no gap wider than half the circle.
    std::vector<float> bearings;
    for (const kit::AI* mind : pack) {
        const Vec3 at = mind->sceneObject()->GetPosition();
        bearings.push_back(std::atan2(at.x, at.z));
        EXPECT_GT(mind->bites(), 10) << "it stood in reach and bit all along";
    }
    std::sort(bearings.begin(), bearings.end());
    float widest = bearings.front() + 2 * 3.14159265f - bearings.back();
    for (size_t i = 1; i < bearings.size(); ++i) widest = std::max(widest, bearings[i] - bearings[i - 1]);
    EXPECT_LT(widest, 3.1416f + 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    AI, PackSurrounds,
    ::testing::Values(PackStart{"FourInSingleFile", {{0, 0, 10}, {0, 0, 12}, {0, 0, 14}, {0, 0, 16}}},
                      PackStart{"SixInSingleFile", {{0, 0, 8}, {0, 0, 10}, {0, 0, 12}, {0, 0, 14}, {0, 0, 16}, {0, 0, 18}}},
                      PackStart{"ThreeFromOneSpot", {{6, 0, 6}, {6.01f, 0, 6}, {6, 0, 6.01f}}},
                      PackStart{"TwoFacingEachOtherAcrossThePlayer", {{0, 0, 8}, {0, 0, -8}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pack of sixteen or fewer is placed from one pass over it: played again
// with every pack placed by the ring's sorted order, each zombie stands on
// the same bits every frame (a pack bunched on one spot ties bearings; one
// joining every few frames grows it from one to sixteen).
class OnePassPack : public ::testing::TestWithParam<PackStart> {};

TEST_P(OnePassPack, PlacesThePackAsTheRingsOrderDoes) {
    const auto play = [](const std::vector<Vec3>& feet) {
        engine::ProcessState::ResetAll();
        kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
        kit::PlayerController* player = kitfix::Player({0, 1, 0});
        player->hitPoints = 1e6f;
        std::vector<SceneObject*> pack;
        std::vector<float> steps;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            if (frame % 6 == 0 && pack.size() < feet.size()) pack.push_back(kitfix::Npc(feet[pack.size()]));
            Engine::Step();
            for (const SceneObject* o : pack) {
                const Vec3 at = o->GetPosition();
                steps.insert(steps.end(), {at.x, at.z});
            }
        }
        return steps;
    };
    const std::vector<float> onePass = play(GetParam().feet);
    kit::AI::onePassPack = 0;
    const std::vector<float> ringOrder = play(GetParam().feet);
    kit::AI::onePassPack = 16;
    ASSERT_EQ(onePass.size(), ringOrder.size());
    EXPECT_EQ(0, std::memcmp(onePass.data(), ringOrder.data(), onePass.size() * sizeof(float)));
}

std::vector<Vec3> Around(int count, float from, float turn) {
    std::vector<Vec3> feet;
    for (int i = 0; i < count; ++i) {
        const float a = turn * float(i);
        feet.push_back({from * std::sin(a), 0, from * std::cos(a) + 0.01f * float(i % 3)});
    }
    return feet;
}

INSTANTIATE_TEST_SUITE_P(
    AI, OnePassPack,
    ::testing::Values(PackStart{"SixteenRoundThePlayer", Around(16, 9, 0.7f)},
                      PackStart{"SixteenFromOneSide", Around(16, 12, 0.05f)},
                      PackStart{"FiveOnOneSpot", {{6, 0, 6}, {6, 0, 6}, {6.01f, 0, 6}, {6, 0, 6}, {6, 0, 6.01f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Hundreds round the player, of two builds (so two angles apart on the ring), closing in from
// rings of their own: each placement the ring's running sums settle lands where adding its
// pushes one by one puts it, so every zombie stands where it would, bit for bit.
TEST(AI, ACrowdedRingPlacesEveryOneWhereItsPushesOneByOnePutIt) {
    const auto run = [](bool sums) {
        engine::ProcessState::ResetAll();
        kit::AI::ringSums = sums;
        kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
        kitfix::Player({0, 1, 0})->hitPoints = 1e9f;
        std::vector<kit::AI*> pack;
        for (int k = 0; k < 240; ++k) {
            const float turn = 0.37f * static_cast<float>(k), out = 2.0f + 0.02f * static_cast<float>(k);
            kit::AI* mind = kitfix::Npc({out * std::sin(turn), 0, out * std::cos(turn)})->GetComponent<kit::AI>();
            if (k % 3 == 0) mind->radius = 0.3f;
            pack.push_back(mind);
        }
        for (int frame = 0; frame < 45; ++frame) Engine::Step();
        std::vector<Vec3> feet;
        for (const kit::AI* mind : pack) feet.push_back(mind->sceneObject()->GetPosition());
        return std::pair{feet, kit::AI::ringSumsSettled};
    };
    const auto [pushed, none] = run(false);
    const auto [summed, settled] = run(true);
    EXPECT_EQ(none, 0);
    EXPECT_GT(settled, 240) << "the running sums settled too few to tell";
    ASSERT_EQ(summed.size(), pushed.size());
    for (size_t i = 0; i < pushed.size(); ++i) {
        EXPECT_EQ(summed[i].x, pushed[i].x) << i;
        EXPECT_EQ(summed[i].z, pushed[i].z) << i;
    }
}

TEST(NpcHealth, KillingHitSetsExactlyZeroRunsTheKillStepThenDies) {
    kitfix::KillStepRecorder killStep;
    SceneObject* npc = kitfix::Npc({0, 0, 5}, 50);
    auto* health = npc->GetComponent<kit::NpcHealth>();
    kitfix::PartOf(npc)->ApplyDamage(30, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_TRUE(killStep.hitPointsSeen.empty());
    kitfix::PartOf(npc)->ApplyDamage(45, {0, 0, 1}, {}, nullptr, true, false);
    ASSERT_EQ(killStep.hitPointsSeen, std::vector<float>{0.0f});
    EXPECT_EQ(killStep.mindOnWhenRun, std::vector<bool>{true}) << "before the kit's own death";
    EXPECT_EQ(health->hitPoints, 0.0f);
    EXPECT_TRUE(health->dead());
    EXPECT_FALSE(npc->GetComponent<kit::AI>()->enabled());
    kitfix::PartOf(npc)->ApplyDamage(45, {0, 0, 1}, {}, nullptr, true, false);
    kitfix::PartOf(npc)->ApplyDamage(-500, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_EQ(health->hitPoints, 0.0f) << "a corpse takes no more, nor heals";
    EXPECT_EQ(killStep.hitPointsSeen.size(), 1u);
}

TEST(NpcHealth, CorpseGoesLooseAndTheHitPartFliesAlongTheAttack) {
    kitfix::KillStepRecorder killStep;
    SceneObject* npc = kitfix::Npc({0, 0, 5});  // nothing under it: a living zombie stands on nothing
    Engine::RunFrames(10);
    EXPECT_FLOAT_EQ(npc->FindChild("Part")->GetPosition().y, 0.9f);
    SceneObject* part = npc->FindChild("Part");
    kitfix::PartOf(npc)->ApplyDamage(500, {1, 0, 0}, {}, nullptr, true, false);
    EXPECT_FALSE(part->GetComponent<PhysicsBody>()->IsKinematic());
    Engine::RunFrames(30);
    EXPECT_GT(part->GetPosition().x, 0.3f);
    EXPECT_LT(part->GetPosition().y, 0.0f) << "falls";
}

TEST(NpcHealth, PublishesItsHitPointsEveryFrame) {
    kitfix::KillStepRecorder killStep;
    SceneObject* npc = kitfix::Npc({0, 0, 5}, 80);
    Engine::Step();
    EXPECT_FLOAT_EQ(kit::NpcHealth::hipointhalthbar, 80);
    kit::NpcHealth::hipointhalthbar = -1;
    npc->GetComponent<kit::NpcHealth>()->hitPoints = 35;
    Engine::Step();
    EXPECT_FLOAT_EQ(kit::NpcHealth::hipointhalthbar, 35);
}

TEST(NpcHealth, CorpseIsClearedAwayAfterItsTime) {
    kitfix::KillStepRecorder killStep;
    SceneObject* npc = kitfix::Npc({0, 0, 5});
    Ref<SceneObject> corpse = npc;
    npc->GetComponent<kit::NpcHealth>()->removeBodyAfter = 1.0f;
    kitfix::PartOf(npc)->ApplyDamage(500, {1, 0, 0}, {}, nullptr, false, false);
    Engine::RunFrames(55);
    EXPECT_TRUE(corpse);
    Engine::RunFrames(10);
    EXPECT_FALSE(corpse);
}

}  // namespace
