// The zombie's kit parts: walking at the player and biting with a pause, hit
// points with the kill step inside the killing hit, the ragdoll.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "support/KitFixture.h"

using namespace engine;

namespace {

TEST(AI, WalksUpToThePlayerAndBitesWithAPauseBetweenBites) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kit::FPSPlayer* player = kitfix::Player({0, 1, 0});
    GameObject* npc = kitfix::Npc({0, 0, 10});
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

TEST(AI, WalksAroundAWallEndInItsWay) {
    kitfix::Block("Ground", {0, -0.5f, 0}, {100, 1, 100});
    kit::FPSPlayer* player = kitfix::Player({2, 1, 0});
    kitfix::Block("Wall", {0, 1, 5}, {2, 3, 0.5f});
    GameObject* npc = kitfix::Npc({0, 0, 10});
    Engine::RunFrames(900);
    EXPECT_GT(npc->GetComponent<kit::AI>()->bites(), 0) << "it slid along the wall and got through";
    EXPECT_LT(player->hitPoints, 100);
}

TEST(CharacterDamage, KillingHitSetsExactlyZeroRunsTheKillStepThenDies) {
    kitfix::KillStepRecorder killStep;
    GameObject* npc = kitfix::Npc({0, 0, 5}, 50);
    auto* health = npc->GetComponent<kit::CharacterDamage>();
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

TEST(CharacterDamage, CorpseGoesLooseAndTheHitPartFliesAlongTheAttack) {
    kitfix::KillStepRecorder killStep;
    GameObject* npc = kitfix::Npc({0, 0, 5});  // nothing under it: a living zombie stands on nothing
    Engine::RunFrames(10);
    EXPECT_FLOAT_EQ(npc->FindChild("Part")->GetPosition().y, 0.9f);
    GameObject* part = npc->FindChild("Part");
    kitfix::PartOf(npc)->ApplyDamage(500, {1, 0, 0}, {}, nullptr, true, false);
    EXPECT_FALSE(part->GetComponent<Rigidbody>()->isKinematic());
    Engine::RunFrames(30);
    EXPECT_GT(part->GetPosition().x, 0.3f);
    EXPECT_LT(part->GetPosition().y, 0.0f) << "falls";
}

TEST(CharacterDamage, PublishesItsHitPointsEveryFrame) {
    kitfix::KillStepRecorder killStep;
    GameObject* npc = kitfix::Npc({0, 0, 5}, 80);
    Engine::Step();
    EXPECT_FLOAT_EQ(kit::CharacterDamage::hipointhalthbar, 80);
    kit::CharacterDamage::hipointhalthbar = -1;
    npc->GetComponent<kit::CharacterDamage>()->hitPoints = 35;
    Engine::Step();
    EXPECT_FLOAT_EQ(kit::CharacterDamage::hipointhalthbar, 35);
}

TEST(CharacterDamage, CorpseIsClearedAwayAfterItsTime) {
    kitfix::KillStepRecorder killStep;
    GameObject* npc = kitfix::Npc({0, 0, 5});
    Ref<GameObject> corpse = npc;
    npc->GetComponent<kit::CharacterDamage>()->removeBodyAfter = 1.0f;
    kitfix::PartOf(npc)->ApplyDamage(500, {1, 0, 0}, {}, nullptr, false, false);
    Engine::RunFrames(55);
    EXPECT_TRUE(corpse);
    Engine::RunFrames(10);
    EXPECT_FALSE(corpse);
}

}  // namespace
