// World poses: kept between reads, computed afresh after the object or any
// parent moves, and told to whoever watches the object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

using namespace engine;

namespace {

// Root → Mid → Leaf, with a Side branch under Root and a Loose object apart.
struct Chain {
    GameObject* root = Engine::CreateObject("Root");
    GameObject* mid = Engine::CreateObject("Mid", root);
    GameObject* leaf = Engine::CreateObject("Leaf", mid);
    GameObject* side = Engine::CreateObject("Side", root);
    GameObject* loose = Engine::CreateObject("Loose");
    Chain() {
        root->localPosition = {1, 0, 0};
        root->localRotation = Quat::Euler(0, 90, 0);
        mid->localPosition = {0, 2, 3};
        mid->localRotation = Quat::Euler(30, 0, 0);
        leaf->localPosition = {0, 0, 1};
        side->localPosition = {4, 0, 0};
        loose->localPosition = {0, 0, -5};
    }
    std::vector<GameObject*> All() const { return {root, mid, leaf, side, loose}; }
};

// The pose from the local values, walking the parents every time.
void Walked(const GameObject* o, Vec3& position, Quat& rotation) {
    position = o->localPosition;
    rotation = o->localRotation;
    for (const GameObject* p = o->parent(); p; p = p->parent()) {
        position = Vec3(p->localPosition) + Quat(p->localRotation).Rotate(position);
        rotation = Quat(p->localRotation) * rotation;
    }
}

void ExpectPosesAsWalked(const Chain& c) {
    for (const GameObject* o : c.All()) {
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
        MoveCase{"RootShifted", [](Chain& c) { c.root->localPosition = Vec3(c.root->localPosition) + Vec3{0, 1, 0}; }},
        MoveCase{"RootTurned",
                 [](Chain& c) { c.root->localRotation = Quat(c.root->localRotation) * Quat::Euler(0, 15, 0); }},
        MoveCase{"MidTurnedLeafFollows",
                 [](Chain& c) { c.mid->localRotation = Quat(c.mid->localRotation) * Quat::Euler(0, 0, 20); }},
        MoveCase{"LeafPlacedInTheWorld", [](Chain& c) { c.leaf->SetPosition(c.leaf->GetPosition() + Vec3{2, 0, 0}); }},
        MoveCase{"LeafTurnedInTheWorld",
                 [](Chain& c) { c.leaf->SetRotation(Quat::Euler(0, 45, 0) * c.leaf->GetRotation()); }},
        // Parent and child both move before anything is read.
        MoveCase{"RootAndLeafTogether",
                 [](Chain& c) {
                     c.root->localPosition = Vec3(c.root->localPosition) + Vec3{0, 0, 1};
                     c.leaf->localPosition = Vec3(c.leaf->localPosition) + Vec3{0, 1, 0};
                 }},
        // Only the middle was read since the root moved: the leaf below must not
        // answer from its old cache.
        MoveCase{"MidReadThenRootMoved",
                 [](Chain& c) {
                     c.root->localPosition = Vec3(c.root->localPosition) + Vec3{1, 0, 0};
                     (void)c.mid->GetPosition();
                     c.root->localRotation = Quat(c.root->localRotation) * Quat::Euler(10, 0, 0);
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
    c.side->localPosition = {5, 0, 0};
    EXPECT_EQ(w.told, 0) << "a move beside the leaf is not the leaf's";

    c.root->localPosition = {2, 0, 0};
    EXPECT_EQ(w.told, 1);
    c.mid->localPosition = {0, 1, 0};
    c.leaf->localPosition = {0, 0, 2};
    EXPECT_EQ(w.told, 1) << "unread since the last word, nothing new to tell";

    (void)c.leaf->GetPosition();
    c.mid->localRotation = Quat::Euler(0, 10, 0);
    EXPECT_EQ(w.told, 2);
    (void)c.leaf->GetRotation();
    c.leaf->SetParent(c.side);
    EXPECT_EQ(w.told, 3) << "a new parent is a move";

    c.leaf->RemovePoseListener(&w);
    (void)c.leaf->GetPosition();
    c.root->localPosition = {3, 0, 0};
    EXPECT_EQ(w.told, 3) << "removed, it hears nothing";
}

}  // namespace
