// Things lying in the level: explosive drums, the health pick-up, the minimap marker.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/kit/OneShotSound.h"
#include "support/KitFixture.h"

using namespace engine;

namespace {

kit::ExplosiveObject* Drum(Vec3 at, bool drum = true) {
    BuildScope scope;
    GameObject* o = Engine::CreateObject("FuelDrum");
    o->localPosition = at;
    o->tag = "Untagged";
    o->AddComponent<Shape>();
    o->AddComponent<Collider>(ShapeKind::Box, Vec3{0.7f, 1, 0.7f});
    auto* blast = o->AddComponent<kit::ExplosiveObject>();
    blast->drum = drum;
    blast->radius = 5;
    blast->damage = 200;
    blast->playerDamage = 60;
    blast->explosionSound = "drum_explosion";
    return blast;
}

TEST(ExplosiveObject, BlastHurtsPartsAsAnExplosionAndThePlayerByDistance) {
    kitfix::KillStepRecorder killStep;
    kit::FPSPlayer* player = kitfix::Player({3, 1, 0});
    GameObject* near = kitfix::Npc({0, 0, 1}, 1000);
    GameObject* far = kitfix::Npc({0, 0, 30}, 1000);
    kit::ExplosiveObject* drum = Drum({0, 0.5f, 0});
    drum->ApplyDamage(1, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_TRUE(drum->detonated());
    const auto& hits = kitfix::PartOf(near)->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].isPlayer);
    EXPECT_TRUE(hits[0].isExplosion);
    EXPECT_EQ(hits[0].attackerPos, (Vec3{0, 0.5f, 0}));
    const float partDistance = Vec3::Distance({0, 0.9f, 1}, {0, 0.5f, 0});
    EXPECT_NEAR(hits[0].damage, 200 * (1 - partDistance / 5), 0.01f);
    EXPECT_NEAR(player->hitPoints, 100 - 60 * (1 - Vec3::Distance({3, 1, 0}, {0, 0.5f, 0}) / 5), 0.01f);
    EXPECT_TRUE(kitfix::PartOf(far)->hits.empty());
    EXPECT_EQ(kit::OneShotSound::History().back().clip, "drum_explosion");
}

TEST(ExplosiveObject, DrumKeepsItsColliderAndBecomesAWreckASecondLater) {
    kit::ExplosiveObject* drum = Drum({0, 0.5f, 5});
    GameObject* o = drum->gameObject();
    drum->Detonate();
    EXPECT_TRUE(o->GetComponent<Collider>()->enabled());
    Engine::RunFrames(30);
    EXPECT_EQ(o->tag, "Untagged");
    Engine::RunFrames(40);
    EXPECT_EQ(o->tag, "no");
    EXPECT_FALSE(drum->enabled());
    const Shape* shape = o->GetComponent<Shape>();
    EXPECT_TRUE(shape->visible) << "a standing wreck must not be an invisible wall";
    EXPECT_EQ(shape->color, kit::ExplosiveObject::kWreckColor);
    EXPECT_TRUE(o->GetComponent<Collider>()->enabled());
    auto hit = Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, o) << "the wreck still stands in the way";
}

TEST(ExplosiveObject, OtherExplosivesLoseTheirColliderAndPooledOnesGoBack) {
    kit::ExplosiveObject* grenade = Drum({0, 0.5f, 5}, false);
    grenade->Detonate();
    EXPECT_FALSE(grenade->gameObject()->GetComponent<Collider>()->enabled());
    kit::ExplosiveObject* pooled = Drum({20, 0.5f, 5}, true);
    pooled->pooled = true;
    pooled->Detonate();
    EXPECT_FALSE(pooled->gameObject()->activeSelf());
}

TEST(ExplosiveObject, ChainOfDrumsGoesOffOnceEach) {
    kit::ExplosiveObject* first = Drum({0, 0.5f, 5});
    kit::ExplosiveObject* second = Drum({3, 0.5f, 5});
    first->Detonate();
    EXPECT_TRUE(second->detonated());
    int blasts = 0;
    for (const auto& p : kit::OneShotSound::History()) blasts += p.clip == "drum_explosion";
    EXPECT_EQ(blasts, 2);
}

TEST(HealthPickup, WoundedPlayerWalkingOverItIsHealedAndItIsUsedUp) {
    kit::FPSPlayer* player = kitfix::Player({0, 1, 0});
    GameObject* kitObject;
    {
        BuildScope scope;
        kitObject = Engine::CreateObject("HealthPickup");
        kitObject->localPosition = {0, 0, 6};
        kitObject->AddComponent<Collider>(ShapeKind::Box, Vec3{1.2f, 1, 1.2f}, 0.5f, 2.0f, true)->center = {0, 0.5f, 0};
        kitObject->AddComponent<kit::HealthPickup>()->healthToAdd = 50;
    }
    Ref<GameObject> pickup = kitObject;
    player->hitPoints = 100;
    player->gameObject()->localPosition = {0, 1, 6};
    Engine::RunFrames(3);
    EXPECT_TRUE(pickup) << "a player at full health leaves it";
    player->gameObject()->localPosition = {0, 1, 0};
    Engine::RunFrames(3);
    player->hitPoints = 30;
    player->gameObject()->localPosition = {0, 1, 6};
    Engine::RunFrames(3);
    EXPECT_FLOAT_EQ(player->hitPoints, 80);
    EXPECT_FALSE(pickup);
}

TEST(MinimapMarker, RemovedMarkerIsOffTheMapAtOnceAndGoneAtTheFramesEnd) {
    GameObject* npc = Engine::CreateObject("Npc");
    auto* marker = npc->AddComponent<kit::MinimapMarker>();
    marker->RemoveMarker();
    EXPECT_FALSE(marker->shown());
    EXPECT_EQ(npc->GetComponent<kit::MinimapMarker>(), marker);
    Engine::Step();
    EXPECT_EQ(npc->GetComponent<kit::MinimapMarker>(), nullptr);
}

}  // namespace
