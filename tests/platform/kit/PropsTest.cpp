// Things lying in the level: explosive drums, the health pick-up, the minimap marker.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/physics/Physics.h"
#include "platform/kit/ExplosiveDrum.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/kit/PointSound.h"
#include "support/KitFixture.h"

using namespace engine;

namespace {

// Sets off explosives, walks a player over a health pick-up and removes a minimap marker, checking
// what happens at once and what needs frames to pass. A blast does its harm inside the call that
// triggers it, while the change to a wreck, the pick-up and the marker's removal wait for engine
// steps. The sound history serves as the record of blasts. The helper's round figures, radius 5
// with 200 damage to parts and 60 to the player, keep the fall-off easy to work out.
kit::ExplosiveDrum* Drum(Vec3 at, bool drum = true) {
    BuildScope scope;
    SceneObject* o = Engine::CreateObject("FuelDrum");
    o->position = at;
    o->tag.clear();
    o->AddComponent<Shape>();
    o->AddComponent<Collider>(ShapeKind::Box, Vec3{0.7f, 1, 0.7f});
    auto* blast = o->AddComponent<kit::ExplosiveDrum>();
    blast->drum = drum;
    blast->radius = 5;
    blast->damage = 200;
    blast->playerDamage = 60;
    blast->explosionSound = "drum_explosion";
    return blast;
}

TEST(ExplosiveDrum, BlastHurtsPartsAsAnExplosionAndThePlayerByDistance) {
    kitfix::KillStepRecorder killStep;
    kit::PlayerController* player = kitfix::Player({3, 1, 0});
    SceneObject* near = kitfix::Npc({0, 0, 1}, 1000);
    SceneObject* far = kitfix::Npc({0, 0, 30}, 1000);
    kit::ExplosiveDrum* drum = Drum({0, 0.5f, 0});
    // One point of damage is enough to set it off. The hits handed on are the blast's own: marked
    // as an explosion, not as the player's, and coming from the drum's position.
    drum->ApplyDamage(1, {0, 0, 1}, {}, nullptr, true, false);
    EXPECT_TRUE(drum->detonated());
    const auto& hits = kitfix::PartOf(near)->hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FALSE(hits[0].isPlayer);
    EXPECT_TRUE(hits[0].isExplosion);
    EXPECT_EQ(hits[0].attackerPos, (Vec3{0, 0.5f, 0}));
    const float partDistance = Vec3::Distance({0, 0.9f, 1}, {0, 0.5f, 0});
    // Damage falls evenly to nothing at the radius, measured to the part and not to the npc's
    // feet: at 1.077 units it is about 157. The player, 3.04 away, loses about 23.5 of 100.
    EXPECT_NEAR(hits[0].damage, 200 * (1 - partDistance / 5), 0.01f);
    EXPECT_NEAR(player->hitPoints, 100 - 60 * (1 - Vec3::Distance({3, 1, 0}, {0, 0.5f, 0}) / 5), 0.01f);
    EXPECT_TRUE(kitfix::PartOf(far)->hits.empty());
    EXPECT_EQ(kit::PointSound::History().back().clip, "drum_explosion");
}

TEST(ExplosiveDrum, DrumKeepsItsColliderAndBecomesAWreckASecondLater) {
    kit::ExplosiveDrum* drum = Drum({0, 0.5f, 5});
    SceneObject* o = drum->sceneObject();
    drum->Detonate();
    EXPECT_TRUE(o->GetComponent<Collider>()->enabled());
    // Half a second in, the tag is still unchanged; 40 more frames pass the one-second mark.
    Engine::RunFrames(30);
    EXPECT_EQ(o->tag, "");
    Engine::RunFrames(40);
    EXPECT_EQ(o->tag, "no");
    EXPECT_FALSE(drum->enabled());
    const Shape* shape = o->GetComponent<Shape>();
    EXPECT_TRUE(shape->visible) << "a standing wreck must not be an invisible wall";
    EXPECT_EQ(shape->color, kit::ExplosiveDrum::kWreckColor);
    EXPECT_TRUE(o->GetComponent<Collider>()->enabled());
    auto hit = Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject, o) << "the wreck still stands in the way";
}

TEST(ExplosiveDrum, OtherExplosivesLoseTheirColliderAndPooledOnesGoBack) {
    kit::ExplosiveDrum* grenade = Drum({0, 0.5f, 5}, false);
    grenade->Detonate();
    EXPECT_FALSE(grenade->sceneObject()->GetComponent<Collider>()->enabled());
    // Left with drum set to true, so this also checks that pooling wins: the object is switched
    // off at once and leaves no standing wreck.
    kit::ExplosiveDrum* pooled = Drum({20, 0.5f, 5}, true);
    pooled->pooled = true;
    pooled->Detonate();
    EXPECT_FALSE(pooled->sceneObject()->ownActive());
}

TEST(ExplosiveDrum, ChainOfDrumsGoesOffOnceEach) {
    kit::ExplosiveDrum* first = Drum({0, 0.5f, 5});
    kit::ExplosiveDrum* second = Drum({3, 0.5f, 5});
    // The drums are 3 apart, so the second takes 200 * (1 - 3 / 5) = 80 and goes off within this
    // same call. Its own blast reaches back to the first, which must not explode again.
    first->Detonate();
    EXPECT_TRUE(second->detonated());
    int blasts = 0;
    for (const auto& p : kit::PointSound::History()) blasts += p.clip == "drum_explosion";
    EXPECT_EQ(blasts, 2);
}

TEST(HealthPickup, WoundedPlayerWalkingOverItIsHealedAndItIsUsedUp) {
    kit::PlayerController* player = kitfix::Player({0, 1, 0});
    SceneObject* kitObject;
    {
        BuildScope scope;
        kitObject = Engine::CreateObject("HealthPickup");
        kitObject->position = {0, 0, 6};
        kitObject->AddComponent<Collider>(ShapeKind::Box, Vec3{1.2f, 1, 1.2f}, 0.5f, 2.0f, true)->center = {0, 0.5f, 0};
        kitObject->AddComponent<kit::HealthPickup>()->healthToAdd = 50;
    }
    // A Ref turns false once its object is destroyed, so the pick-up can still be asked about
    // after it is used up.
    Ref<SceneObject> pickup = kitObject;
    player->hitPoints = 100;
    player->sceneObject()->position = {0, 1, 6};
    Engine::RunFrames(3);
    EXPECT_TRUE(pickup) << "a player at full health leaves it";
    // Moved off and back on, so that the second visit is a new arrival, this time with health to
    // regain: 30 + 50 = 80.
    player->sceneObject()->position = {0, 1, 0};
    Engine::RunFrames(3);
    player->hitPoints = 30;
    player->sceneObject()->position = {0, 1, 6};
    Engine::RunFrames(3);
    EXPECT_FLOAT_EQ(player->hitPoints, 80);
    EXPECT_FALSE(pickup);
}

TEST(MinimapMarker, RemovedMarkerIsOffTheMapAtOnceAndGoneAtTheFramesEnd) {
    SceneObject* npc = Engine::CreateObject("Npc");
    auto* marker = npc->AddComponent<kit::MinimapMarker>();
    marker->RemoveMarker();
    EXPECT_FALSE(marker->shown());
    // Removal has two stages: the marker is hidden immediately, but the component can still be
    // found until the frame ends, so pointers to it hold for the rest of that frame.
    EXPECT_EQ(npc->GetComponent<kit::MinimapMarker>(), marker);
    Engine::Step();
    EXPECT_EQ(npc->GetComponent<kit::MinimapMarker>(), nullptr);
}

}  // namespace
