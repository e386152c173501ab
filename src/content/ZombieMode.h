#pragma once
// The zombie mode's resources: the loadable template "mode2" (the zombie
// health bar and the minimap frame of the HUD) and the twenty level variants of
// `Spawnlevels2`, one table row each, built by one function: ground, walls,
// the place its data file lays out (content/Places) and cover with colliders, one or two fuel drums, and the variant's enemy waves
// (`LevelManager`) with a player marker, at least level + 2 enemy markers
// (each wave's four from near to far, so a later wave starts no farther off
// than the first) and the pick-up spots a few steps from the player.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Math.h"
#include "content/Places.h"

class GameController;

namespace content {

// One level's ground and how hard it presses. Pressure rises down the table:
// faster zombies, harder bites, the quick kind from level 4 and the heavy one
// from level 8 (held to one in five once the horde comes, so the starting gun
// keeps up), nearer and wider starts.
struct VariantRow {
    std::string name;
    engine::Color ground;
    float nearRing;  // distance of each wave's nearest enemy marker from the player's
    float farRing;   // and of its farthest
    float arc;       // degrees either side of straight ahead the markers spread over
    int cover;       // crates beyond the markers and beside the player
    int drums;
    std::vector<std::string> kinds;  // the kinds the waves draw from; one listed twice comes twice as often
    float pace = 1;                  // the zombies' walking speed, times their kind's
    float bite = 1;                  // their bite damage, times their kind's
    int horde = 0;                   // zombies that follow the player's arrival (HordeFor)
    // The place: how far the ground reaches from the centre each way, its
    // surface, the buildings and things on it, and its light.
    float half = 32;
    std::string groundMaterial;
    std::vector<PlaceObject> objects;
    PlaceLight light;
    // Spots on the ground the place chooses (x and z; empty: the ring of the plan above): the zombies'
    // markers in the order the waves take them (a horde takes them from the last back), the health kits',
    // the crates' and the drums'.
    std::vector<engine::Vec3> spawns, pickupSpots, coverSpots, drumSpots;
};

// Rows for levels 1 to 20, in order: the arena of levels/NN.json with the
// level's plan in waves.json (content/GameData).
const std::vector<VariantRow>& VariantRows();
int EnemyMarkersFor(int level);  // level + 2 and a spare
// Where the health pick-ups stand, from the player's start marker: open ground
// within a few steps, clear of the cover and drums.
const std::vector<engine::Vec3>& PickupSpotOffsets();
// A horde follows the player's arrival on the levels whose plan in
// waves.json has one: this many more
// zombies, five seconds after the player stands on the start marker.
int HordeFor(int level);
inline constexpr float kHordeWait = 5.0f;

engine::SceneObject* BuildLevelVariant(const VariantRow& row, int level);
std::vector<engine::Template> LevelVariantTemplates();

engine::SceneObject* BuildModeTemplate();
void RegisterZombieModeResources();  // "mode2"

// The zombie mode in the GamePlay scene: the mode manager with the twenty
// variants, the coin display and crosshair on `hud`, the score texts on the
// result dialogs, and every playable character armed with camera and weapons.
// The variants stand beside the level records' own ground, not on top of it.
void AddZombieMode(GameController& gc, engine::SceneObject* hud);
inline constexpr engine::Vec3 kVariantSpot{100, 0, 0};

}  // namespace content
