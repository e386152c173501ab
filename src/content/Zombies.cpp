/*
 * Builds zombies and health pick-ups as trees of scene objects, from the loaded kinds and a small
 * table of body parts. A zombie's root carries its mind, health and map marker; below it hangs the
 * body, whose parts each get a collider and a damage component pointing back to that mind. Level
 * pace and bite are multiplied in while building, so the shared kind row stays unchanged. The
 * templates wrap the same builders, to be run when an instance is wanted.
 */
#include "content/Zombies.h"

#include <string>

#include "combat/LocationDamage.h"
#include "content/Builders.h"
#include "content/GameData.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ModelLook.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/kit/AI.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/MinimapMarker.h"

namespace content {

namespace {

using engine::Shape;

constexpr Color kBlood{0.45f, 0.02f, 0.02f};
constexpr Color kCoin{1.0f, 0.82f, 0.1f};
constexpr float kCorpseStays = 20.0f;  // seconds; the level stays light however many fall

// One body part at bulk 1. The multiplier is a pointer to a member of ZombieKind, so one table
// serves all kinds and each reads its own figure.
struct PartRow {
    const char* name;
    Vec3 position;  // of the part's centre above the feet
    Vec3 size;
    float mass;
    float ZombieKind::*multiplier;
    bool isHead;
};

// The parts stack with hardly a gap: legs 0 to 0.9, torso 0.9 to 1.5, head 1.52 to 1.84. The
// animation's RestPartsOf and KindBuild work from these same heights and the torso's 0.55 width,
// so change them together.
constexpr PartRow kParts[] = {
    {.name = "Legs", .position = {0, 0.45f, 0}, .size = {0.45f, 0.9f, 0.3f}, .mass = 8.0f,
     .multiplier = &ZombieKind::legsMultiplier, .isHead = false},
    {.name = "Torso", .position = {0, 1.2f, 0}, .size = {0.55f, 0.6f, 0.32f}, .mass = 15.0f,
     .multiplier = &ZombieKind::torsoMultiplier, .isHead = false},
    {.name = "Head", .position = {0, 1.68f, 0}, .size = {0.28f, 0.32f, 0.28f}, .mass = 4.0f,
     .multiplier = &ZombieKind::headMultiplier, .isHead = true},
};

SceneObject* PopUp(const std::string& name, SceneObject* parent, Vec3 at) {
    SceneObject* popup = Solid(name, Shape::Kind::Sphere, {0.25f, 0.25f, 0.25f}, kCoin, at, parent);
    popup->SetActive(false);
    return popup;
}

}  // namespace

const std::vector<ZombieKind>& ZombieKinds() { return LoadedGameData().zombies; }

// Compares names exactly, case included. The fallback is the first row, so the list must hold at
// least one kind.
const ZombieKind& ZombieKindNamed(std::string_view name) {
    for (const ZombieKind& k : ZombieKinds())
        if (k.name == name) return k;
    return ZombieKinds().front();
}

SceneObject* BuildZombie(const ZombieKind& kind, float pace, float bite) {
    SceneObject* root = Object("Zombie" + std::string(kind.name));
    auto* mind = root->AddComponent<kit::AI>();
    mind->walkSpeed = kind.walkSpeed * pace;
    mind->attackDamage = kind.biteDamage * bite;
    mind->attackPause = kind.bitePause;
    mind->attackRange = kind.reach;
    mind->radius = 0.35f * kind.bulk;
    mind->attackSound = "zombie_bite";
    auto* health = root->AddComponent<kit::NpcHealth>();
    health->hitPoints = kind.hitPoints;
    health->removeBodyAfter = kCorpseStays;
    health->dieSound = "zombie_die";
    root->AddComponent<kit::MinimapMarker>();
    if (!kind.look.model.empty()) {
        auto* look = root->AddComponent<engine::ModelLook>();
        look->file = kind.look.model;
        look->scale = kind.look.scale;
    }

    // Child 0 holds the body; child 1 is what the kill step brings out.
    SceneObject* body = Object("Body", root);
    // Added right after the body to keep its place as second child, and raised 0.02 so it does not
    // coincide with the ground.
    SceneObject* blood = Solid("BloodPool", Shape::Kind::Plane, {1.6f, 0.02f, 1.6f}, kBlood, {0, 0.02f, 0}, root);
    blood->SetActive(false);
    health->fifty = PopUp("Fifty", root, {0, 2.3f, 0});

    const int group = engine::Physics::NewGroup();  // its parts never push one another
    for (const PartRow& row : kParts) {
        // Bulk widens and deepens a part but leaves its height alone, so the stacking holds for
        // every kind: at bulk 1.5 the torso is 0.825 wide and still 0.6 high.
        const Vec3 size{row.size.x * kind.bulk, row.size.y, row.size.z * kind.bulk};
        const Vec3 at{row.position.x, row.position.y, row.position.z};
        SceneObject* part =
            Solid(row.name, row.isHead ? Shape::Kind::Sphere : Shape::Kind::Box, size, kind.skin, at, body);
        part->tag = "Flesh";
        part->AddComponent<engine::PhysicsBody>(true, row.mass * kind.bulk);
        // The head too is hit as a box, though it is drawn as a sphere.
        auto* collider = part->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
        collider->group = group;
        collider->touchesTriggers = false;  // a pick-up is for the player: one in the crowd's way is no pair
        auto* location = part->AddComponent<LocationDamage>();
        location->AIComponent = mind;
        location->damageMultiplier = kind.*row.multiplier;
        if (row.isHead) {
            location->headShot = "head_shot";
            location->sloMoKillChance = kind.sloMoChance;
            location->hundred = PopUp("Hundred", part, {0, 0.45f, 0});
        }
    }
    return root;
}

// The kind is captured by reference and must outlive the template; pace and bite are copied.
engine::Template ZombieTemplate(const ZombieKind& kind, float pace, float bite) {
    return engine::Template("Zombie" + std::string(kind.name),
                          [&kind, pace, bite] { return BuildZombie(kind, pace, bite); });
}

SceneObject* BuildHealthPickup() {
    SceneObject* kit = Solid("HealthPickup", Shape::Kind::Box, {0.6f, 0.4f, 0.6f}, Color::White(), {});
    auto* trigger = kit->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{1.2f, 1.0f, 1.2f});
    // Lifted by half its height, the trigger spans 0 to 1 above the pick-up's origin.
    trigger->center = {0, 0.5f, 0};
    trigger->isTrigger = true;
    auto* pickup = kit->AddComponent<kit::HealthPickup>();
    pickup->healthToAdd = 50;
    pickup->pickupSound = "pickup_health";
    // Slightly taller than the box (0.42 against 0.4), so the strip stands 0.01 proud of its top.
    Solid("RedCross", Shape::Kind::Box, {0.4f, 0.42f, 0.12f}, Color(0.85f, 0.1f, 0.1f), {}, kit);
    return kit;
}

engine::Template HealthPickupTemplate() {
    return engine::Template("HealthPickup", [] { return BuildHealthPickup(); });
}

}  // namespace content
