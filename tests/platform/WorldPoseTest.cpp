// World poses: kept between reads, computed afresh after the object or any
// parent moves, and told to whoever watches the object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

using namespace engine;

namespace {

// Root → Mid → Leaf, with a Side branch under Root and a Loose object apart.
struct Chain {
    SceneObject* root = Engine::CreateObject("Root");
    SceneObject* mid = Engine::CreateObject("Mid", root);
    SceneObject* leaf = Engine::CreateObject("Leaf", mid);
    SceneObject* side = Engine::CreateObject("Side", root);
    SceneObject* loose = Engine::CreateObject("Loose");
    Chain() {
        root->position = {1, 0, 0};
        root->rotation = Quat::Euler(0, 90, 0);
        mid->position = {0, 2, 3};
        mid->rotation = Quat::Euler(30, 0, 0);
        leaf->position = {0, 0, 1};
        side->position = {4, 0, 0};
        loose->position = {0, 0, -5};
    }
    std::vector<SceneObject*> All() const { return {root, mid, leaf, side, loose}; }
};

// The pose from the local values, walking the parents every time.
void Walked(const SceneObject* o, Vec3& position, Quat& rotation) {
    position = o->position;
    rotation = o->rotation;
    for (const SceneObject* p = o->parent(); p; p = p->parent()) {
        position = Vec3(p->position) + Quat(p->rotation).Rotate(position);
        rotation = Quat(p->rotation) * rotation;
    }
}

void ExpectPosesAsWalked(const Chain& c) {
    for (const SceneObject* o : c.All()) {
        Vec3 p;
        Quat q;
        Walked(o, p, q);
        const Vec3 got = o->GetPosition();
        const Quat turned = o->GetRotation();
        EXPECT_NEAR(got.x, p.x, 1e-4f) << o->name;
        EXPECT_NEAR(got.y, p.y, 1e-4f) << o->name;
        EXPECT_NEAR(got.z, p.z, 1e-4f) << o->name;
        const float dot = turned.x * q.x + turned.y * q.y + turned.z * q.z + turned.w * q.w;
        EXPECT_NEAR(std::abs(dot), 1.0f, 1e-4f) << o->name;  // the same turn either sign
    }
}

struct MoveCase {
    std::string name;
    std::function<void(Chain&)> move;
};
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class WorldPose : public ::testing::TestWithParam<MoveCase> {};

// Every pose read once (so every cache is full), then one change, then read
// again: each object answers as a fresh walk up its parents does.
TEST_P(WorldPose, ReadAfterAMoveMatchesAWalkUpTheParents) {
    Chain c;
    ExpectPosesAsWalked(c);
    GetParam().move(c);
    ExpectPosesAsWalked(c);
    GetParam().move(c);  // and once more with the caches full again
    ExpectPosesAsWalked(c);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, WorldPose,
    ::testing::Values(
        MoveCase{"RootShifted", [](Chain& c) { c.root->position = Vec3(c.root->position) + Vec3{0, 1, 0}; }},
        MoveCase{"RootTurned",
                 [](Chain& c) { c.root->rotation = Quat(c.root->rotation) * Quat::Euler(0, 15, 0); }},
        MoveCase{"MidTurnedLeafFollows",
                 [](Chain& c) { c.mid->rotation = Quat(c.mid->rotation) * Quat::Euler(0, 0, 20); }},
        MoveCase{"LeafPlacedInTheWorld", [](Chain& c) { c.leaf->SetPosition(c.leaf->GetPosition() + Vec3{2, 0, 0}); }},
        MoveCase{"LeafTurnedInTheWorld",
                 [](Chain& c) { c.leaf->SetRotation(Quat::Euler(0, 45, 0) * c.leaf->GetRotation()); }},
        // Parent and child both move before anything is read.
        MoveCase{"RootAndLeafTogether",
                 [](Chain& c) {
                     c.root->position = Vec3(c.root->position) + Vec3{0, 0, 1};
                     c.leaf->position = Vec3(c.leaf->position) + Vec3{0, 1, 0};
                 }},
        // Only the middle was read since the root moved: the leaf below must not
        // answer from its old cache.
        MoveCase{"MidReadThenRootMoved",
                 [](Chain& c) {
                     c.root->position = Vec3(c.root->position) + Vec3{1, 0, 0};
                     (void)c.mid->GetPosition();
                     c.root->rotation = Quat(c.root->rotation) * Quat::Euler(10, 0, 0);
                 }},
        MoveCase{"LeafMovedToSideKeepingItsPose", [](Chain& c) { c.leaf->SetParent(c.leaf->parent() == c.mid ? c.side : c.mid); }},
        MoveCase{"LeafMovedToSideKeepingItsLocalValues",
                 [](Chain& c) { c.leaf->SetParent(c.leaf->parent() == c.mid ? c.side : c.mid, false); }},
        MoveCase{"LooseTakenUnderLeaf",
                 [](Chain& c) { c.loose->SetParent(c.loose->parent() ? nullptr : c.leaf, false); }}),
    [](const auto& info) { return info.param.name; });

struct Watcher : PoseListener {
    int told = 0;
    void PoseChanged() override { ++told; }
};

TEST(WorldPoseWatch, MovesOfTheObjectOrAParentAreToldOnceUntilThePoseIsReadAgain) {
    Chain c;
    Watcher w;
    c.leaf->AddPoseListener(&w);
    c.side->position = {5, 0, 0};
    EXPECT_EQ(w.told, 0) << "a move beside the leaf is not the leaf's";

    c.root->position = {2, 0, 0};
    EXPECT_EQ(w.told, 1);
    c.mid->position = {0, 1, 0};
    c.leaf->position = {0, 0, 2};
    EXPECT_EQ(w.told, 1) << "unread since the last word, nothing new to tell";

    (void)c.leaf->GetPosition();
    c.mid->rotation = Quat::Euler(0, 10, 0);
    EXPECT_EQ(w.told, 2);
    (void)c.leaf->GetRotation();
    c.leaf->SetParent(c.side);
    EXPECT_EQ(w.told, 3) << "a new parent is a move";

    c.leaf->RemovePoseListener(&w);
    (void)c.leaf->GetPosition();
    c.root->position = {3, 0, 0};
    EXPECT_EQ(w.told, 3) << "removed, it hears nothing";
}

// Writing the value a transform already holds moves nothing; one bit apart (−0 for 0) does.
TEST(WorldPoseWatch, TheSameValueWrittenAgainIsNoMove) {
    Chain c;
    Watcher w;
    c.mid->position = {0, 1, 0};
    c.mid->rotation = Quat::Euler(0, 30, 0);
    c.leaf->AddPoseListener(&w);
    c.mid->position = Vec3{0, 1, 0};
    c.mid->rotation = Quat::Euler(0, 30, 0);
    c.leaf->rotation = Quat(c.leaf->rotation);
    EXPECT_EQ(w.told, 0);
    const Vec3 before = c.leaf->GetPosition();
    c.mid->position = Vec3{-0.0f, 1, 0};
    EXPECT_EQ(w.told, 1);
    EXPECT_EQ(c.leaf->GetPosition(), before);
    EXPECT_TRUE(std::signbit(c.mid->position.value().x));
}

}  // namespace
