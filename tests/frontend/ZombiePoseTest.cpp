// The drawn zombie is where a shot finds it: over a walk up to the player, its
// bites, hits and a death, every joint of the legs, torso and head of the
// posed skeleton stays inside the hit box of its part (grown by a limb's
// thickness), and a fallen zombie lies on the ground. Also the clips' feet:
// planted feet move back at the ground's speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "app/Console.h"
#include "content/Zombies.h"
#include "frontend/Animation.h"
#include "frontend/ZombieBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/present/DrawView.h"
#include "support/TempFolder.h"

namespace {

using engine::Vec3;
using frontend::BoneGroup;

constexpr float kMargin = 0.07f;  // a limb's half thickness and a centimetre: the bone runs inside its flesh

bool Inside(const present::ZombiePart& box, Vec3 point, float margin, Vec3& local) {
    local = box.rotation.Inverse().Rotate(point - box.position);
    return std::abs(local.x) <= box.size.x / 2 + margin && std::abs(local.y) <= box.size.y / 2 + margin &&
           std::abs(local.z) <= box.size.z / 2 + margin;
}

// The joints a hit box holds: everything but the forearms and hands, which no box covers, and the skull's
// pivot on the top of the neck, between two boxes (the skull's centre is checked instead).
bool Boxed(int bone) {
    return bone != frontend::kForearmL && bone != frontend::kForearmR && bone != frontend::kHandL &&
           bone != frontend::kHandR && bone != frontend::kHead;
}

class ZombiePoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = "GamePlay";
        options.seed = 3;
        console_ = std::make_unique<app::Console>(options, out_);
        Do("load TestStage");
        Do("frames 2");
        Do("tap StartButton2");
        Do("frames 2");
        player_ = engine::Engine::FindFirst<kit::PlayerController>();
        ASSERT_NE(player_, nullptr);
    }
    void Do(const std::string& line) { ASSERT_TRUE(console_->Execute(line)) << line; }
    engine::SceneObject* Spawn(const char* kind, Vec3 offset) {
        engine::SceneObject* body = player_->sceneObject();
        const Vec3 at = body->GetPosition() + body->GetRotation().Rotate(offset);
        return engine::Engine::Clone(content::ZombieTemplate(content::ZombieKindNamed(kind)), {at.x, 0, at.z},
                                     engine::Quat::AngleAxis(180, Vec3::Up()) * body->GetRotation());
    }
    // One frame, then every zombie's pose checked against its boxes; false on the first joint outside.
    void StepAndCheck(const std::string& when) {
        Do("frames 1");
        collector_.Collect(view_, {});
        for (const present::DrawZombie& z : view_.zombies) {
            const frontend::PosedZombie posed = frontend::PoseZombie(z);
            // A standing zombie's legs are in their box; a corpse's where its legs' box lies, or along its torso.
            const present::ZombiePart legs = z.dead ? frontend::DrawnLegs(z) : z.legs;
            if (!z.dead) {
                EXPECT_EQ(legs.position.y, z.legs.position.y);
            }
            for (int b = 0; b < frontend::kBoneCount; ++b) {
                if (!Boxed(b)) continue;
                const BoneGroup g = frontend::GroupOf(b);
                const present::ZombiePart& box = g == BoneGroup::Legs ? legs : g == BoneGroup::Head ? z.head : z.torso;
                Vec3 local;
                ASSERT_TRUE(Inside(box, posed.pose[b].position, kMargin, local))
                    << z.kind << " bone " << b << " " << when << (z.dead ? " (dead)" : "") << " at box-local "
                    << local.x << ", " << local.y << ", " << local.z << " size " << box.size.x << " x " << box.size.y
                    << " x " << box.size.z;
            }
            // The head's centre too, not only the neck it turns on.
            const Vec3 skull = frontend::PointOnBone(posed.pose, posed.rest, frontend::kHead,
                                                     posed.rest[frontend::kHead] + Vec3{0, 0.14f, 0.01f});
            Vec3 local;
            if (!(z.headShot && z.dead)) {
                ASSERT_TRUE(Inside(z.head, skull, kMargin, local))
                    << z.kind << " skull " << when << " at " << local.x << ", " << local.y << ", " << local.z
                    << " (hit " << static_cast<int>(z.hitPart) << " " << z.sinceHit << " s ago, losing " << z.hitLoss
                    << "; bite " << z.sinceBite << " s ago; speed " << z.speed << ")";
            }
            ++checked_;
        }
    }

    testsupport::TempFolder folder_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
    kit::PlayerController* player_ = nullptr;
    int checked_ = 0;  // zombie poses checked
    present::ViewCollector collector_;
    present::DrawView view_;
};

TEST_F(ZombiePoseTest, EveryKindStaysInItsBoxesWalkingBitingAndHit) {
    Spawn("Walker", {-1.6f, 0, 7});
    Spawn("Runner", {0, 0, 9});
    Spawn("Brute", {1.8f, 0, 6});
    float fastest = 0;
    for (int frame = 0; frame < 360; ++frame) {
        StepAndCheck("frame " + std::to_string(frame));
        if (HasFatalFailure()) return;
        for (const present::DrawZombie& z : view_.zombies) fastest = std::max(fastest, z.speed);
        // Shots now and then, to the legs, the torso and the head in turn.
        if (frame % 45 == 20) {
            static const char* kParts[] = {"Legs", "Torso", "Head"};
            console_->Execute(std::string("shoot ") + kParts[(frame / 45) % 3]);
        }
    }
    EXPECT_GT(fastest, 1.0f) << "the zombies walked";
    EXPECT_GE(checked_, 3 * 300);
}

TEST_F(ZombiePoseTest, AFallenZombieStaysInItsBoxesAndEndsOnTheGround) {
    for (const char* kind : {"Walker", "Runner", "Brute"}) {
        SCOPED_TRACE(kind);
        engine::SceneObject* zombie = Spawn(kind, {0, 0, 5});
        for (int frame = 0; frame < 40; ++frame) StepAndCheck("walking up");
        auto* health = zombie->GetComponent<kit::NpcHealth>();
        ASSERT_NE(health, nullptr);
        health->ApplyDamage(1e4f, zombie->Forward() * -1.0f, {}, nullptr, false, false, nullptr, 0);
        for (int frame = 0; frame < 240; ++frame) {
            StepAndCheck("falling, frame " + std::to_string(frame));
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(view_.zombies.size(), 1u);
        EXPECT_GE(checked_, 280);
        checked_ = 0;
        const present::DrawZombie& dead = view_.zombies[0];
        EXPECT_TRUE(dead.dead);
        const frontend::PosedZombie posed = frontend::PoseZombie(dead);
        // Lying: the head no higher than a man's knee, the chest and the knees low.
        EXPECT_LT(posed.pose[frontend::kHead].position.y, 0.6f);
        EXPECT_LT(posed.pose[frontend::kChest].position.y, 0.6f);
        EXPECT_LT(posed.pose[frontend::kShinL].position.y, 0.6f);
        EXPECT_LT(posed.pose[frontend::kShinR].position.y, 0.6f);
        engine::Engine::Destroy(zombie);
        Do("frames 1");
    }
}

TEST(ZombieClips, PlantedFeetMoveBackAtTheGroundSpeed) {
    for (const char* kind : {"Walker", "Runner", "Brute"}) {
        SCOPED_TRACE(kind);
        const frontend::ClipSet& clips = frontend::ClipsFor(kind);
        const float cycle = clips.gait.CycleLength(1);
        // Early in the stance the left foot is down: a step along the ground moves it back by as much.
        const frontend::ClipPose a = frontend::Sample(clips.walk, 0.1f), b = frontend::Sample(clips.walk, 0.2f);
        EXPECT_NEAR(a.footLift[0], 0, 1e-4f);
        const float moved = (a.footAhead[0] - b.footAhead[0]) * clips.gait.reach;
        EXPECT_NEAR(moved, 0.1f * cycle, 1e-3f);
    }
}

TEST(ZombieMeshes, EachKindIsAFullBodyWithinItsBudgetAtEachDetail) {
    struct Case {
        frontend::Detail detail;
        const char* name;
        size_t most;  // triangles
    };
    const Case details[] = {{frontend::Detail::Near, "near", 1500}, {frontend::Detail::Far, "far", 320},
                            {frontend::Detail::Least, "least", 180}};
    for (const char* kind : {"Walker", "Runner", "Brute"}) {
        const frontend::Build build{.width = std::string(kind) == "Brute" ? 1.35f : 1.0f, .height = 1, .shoulders = 1};
        size_t finer = 0;
        for (const Case& c : details) {
            SCOPED_TRACE(std::string(kind) + " " + c.name);
            const frontend::SkinnedMeshData mesh = frontend::ZombieMesh(kind, build, c.detail);
            EXPECT_LE(mesh.Triangles(), c.most);
            // Each coarser detail at most half as many triangles as the finer one, or less.
            if (finer) {
                EXPECT_LT(2 * mesh.Triangles(), finer + 60);
            }
            finer = mesh.Triangles();
            // Every bone moves some of it, and from the soles to the crown it is a man's height.
            bool used[frontend::kBoneCount] = {};
            float low = 1e9f, high = -1e9f;
            for (const frontend::SkinnedVertex& v : mesh.vertices) {
                used[static_cast<int>(v.bones[0])] = true;
                low = std::min(low, v.position[1]);
                high = std::max(high, v.position[1]);
            }
            for (int b = 0; b < frontend::kBoneCount; ++b) EXPECT_TRUE(used[b]) << "bone " << b;
            EXPECT_NEAR(low, 0, 0.01f);
            EXPECT_NEAR(high, 1.82f, 0.05f);
        }
    }
}

}  // namespace
