/*
 * Builds the zombie levels from the rows of the game data and adds the mode's manager and screens
 * to a game scene. BuildLevelVariant makes one level under one root: ground, walls, markers for
 * player, zombies and pickups, cover and drums, with its LevelManager holding the markers and
 * templates. Where a row gives places of its own they are used; otherwise places are worked out
 * from the player's marker. AddZombieMode hands the manager one template per row, adds the score
 * lines to the result dialogs, and arms the players already listed in the GameController.
 */
#include "content/ZombieMode.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/EnemyWaveManager.h"
#include "combat/GamePlayManager.h"
#include "combat/HEALTHCANVAS.h"
#include "combat/LevelManager.h"
#include "combat/PlayerTrigger.h"
#include "content/Builders.h"
#include "content/GameData.h"
#include "content/Weapons.h"
#include "content/Zombies.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/ExplosiveDrum.h"
#include "platform/kit/PlayerController.h"

namespace content {

namespace {

using engine::Shape;

constexpr float kWallHeight = 3.0f;
constexpr Vec3 kPlayerMarker{0, 1.0f, -10.0f};  // the player's centre; the ground is at 0
constexpr Color kCrate{0.45f, 0.36f, 0.24f};
constexpr Color kWall{0.5f, 0.5f, 0.54f};
constexpr Color kDrum{0.78f, 0.16f, 0.08f};
constexpr float kDegToRad = 0.0174532925f;
constexpr float kCoverArc = 70.0f;  // degrees either side of ahead: crates and drums stay in front of the walls

// A solid with a box collider of the same size: something to stand behind.
SceneObject* Block(const std::string& name, Vec3 size, Color color, Vec3 at, SceneObject* parent,
                   const char* material) {
    SceneObject* o = Solid(name, Shape::Kind::Box, size, color, at, parent);
    o->GetComponent<engine::Shape>()->material = material;
    o->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return o;
}

Vec3 OnRing(float radius, float degrees) {
    const float a = degrees * kDegToRad;
    // Degrees count from straight ahead (+z), positive towards +x. The y term cancels the marker's
    // height, so the result is on the ground: radius 10 gives {0, 0, 0} at 0 degrees and {10, 0,
    // -10} at 90.
    return kPlayerMarker + Vec3{radius * std::sin(a), -kPlayerMarker.y, radius * std::cos(a)};
}

}  // namespace

const std::vector<VariantRow>& VariantRows() { return LoadedGameData().variants; }

int EnemyMarkersFor(int level) { return level + 3; }

const std::vector<Vec3>& PickupSpotOffsets() { return LoadedGameData().pickupSpots; }

int HordeFor(int level) {
    const std::vector<VariantRow>& rows = VariantRows();
    // Levels count from 1 and rows from 0; a level outside the data has no horde.
    return level >= 1 && level <= static_cast<int>(rows.size()) ? rows[static_cast<size_t>(level - 1)].horde : 0;
}

namespace {

// The horde: one wave over markers beyond the farthest enemy marker, released
// by the player standing on the start marker. Every zombie of it is a kill
// like any other, so it only brings the level's tasks closer.
void AddHorde(const VariantRow& row, int level, SceneObject* root, SceneObject* start, LevelManager& waves) {
    const int count = HordeFor(level);
    if (count <= 0) return;
    SceneObject* holder = Object("Horde", root);
    auto* horde = holder->AddComponent<EnemyWaveManager>();
    horde->startWait = kHordeWait;
    // Copies the level's zombie templates, so spawnenemies has to be filled before this call.
    horde->deadPrefab = waves.spawnenemies;
    horde->wave = {Wave{}};
    for (int k = 0; k < count; ++k) {
        // Spreads the horde evenly from -arc/2 to arc/2: four zombies on an arc of 90 stand at
        // -45, -15, 15 and 45. The max keeps a horde of one from dividing by zero.
        const float side = -row.arc / 2 + row.arc * static_cast<float>(k) / static_cast<float>(std::max(1, count - 1));
        // The place's own markers from the last back: the farthest, which the waves take last.
        const size_t spots = row.spawns.size();
        // With 5 spawns, k = 0, 1, 2 take entries 4, 3, 2, and k = 5 starts again at 4.
        const Vec3 at = spots > 0 ? row.spawns[spots - 1 - static_cast<size_t>(k) % spots]
                                  : OnRing(row.farRing + 2.0f, side);
        horde->wave[0].deadSpawnPoints.push_back(Object("HordeSpawn" + std::to_string(k), holder, at));
    }
    // Shares the start marker's position, so a player put there is within the trigger's radius of
    // 2 at once.
    SceneObject* gate = Object("HordeTrigger", root, start->position);
    auto* trigger = gate->AddComponent<PlayerTrigger>();
    trigger->radius = 2.0f;
    trigger->operation = "EnemyWaveManager.EWMAwake";
}

}  // namespace

SceneObject* BuildLevelVariant(const VariantRow& row, int level) {
    const std::string n = std::to_string(level);
    SceneObject* root = Object("ZombieLevel" + n);
    auto* waves = root->AddComponent<LevelManager>();

    const float half = row.half;
    SceneObject* ground = Solid(std::string(row.name) + "Ground", Shape::Kind::Plane, {2 * half, 0.1f, 2 * half},
                               row.ground, {}, root);
    ground->GetComponent<engine::Shape>()->material = row.groundMaterial;
    auto* floor = ground->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{2 * half, 1, 2 * half});
    floor->center = {0, -0.5f, 0};
    const Vec3 across{2 * half, kWallHeight, 0.6f}, along{0.6f, kWallHeight, 2 * half};
    Block("WallNorth", across, kWall, {0, kWallHeight / 2, half}, root, "concrete");
    Block("WallSouth", across, kWall, {0, kWallHeight / 2, -half}, root, "concrete");
    Block("WallEast", along, kWall, {half, kWallHeight / 2, 0}, root, "concrete");
    Block("WallWest", along, kWall, {-half, kWallHeight / 2, 0}, root, "concrete");
    BuildPlace(row.objects, root);
    LightPlace(row.light, root);

    SceneObject* start = Object("PlayerSpawn", root, kPlayerMarker);
    waves->playerspawn = start;

    // Markers on an arc around the player, so each zombie has a clear walk in:
    // cover stands beyond the front of the arc and beside the player. Each
    // wave's markers run from the near ring to the far one, the first straight
    // ahead and the others out to the sides (on the widest arcs, behind), the
    // waves turned a little either way.
    const int markers = EnemyMarkersFor(level);
    constexpr float kSlotSide[LevelManager::kWaveSize] = {0.0f, 0.67f, -0.67f, 1.0f};
    for (int k = 0; k < markers; ++k) {
        const int slot = k % LevelManager::kWaveSize;
        // Waves 0, 2, 4 turn by -0.15 of the arc and the ones between by +0.15. On an arc of 60
        // the first wave stands at -9, 31.2, -49.2 and 51 degrees; in the second the last slot
        // would be at 69 and is held to 60.
        const float turn = ((k / LevelManager::kWaveSize) % 2 == 0 ? -0.15f : 0.15f) * row.arc;
        const float side = std::clamp(kSlotSide[slot] * row.arc + turn, -row.arc, row.arc);
        // Runs from 0 at the first slot to 1 at the last: with rings at 12 and 18, a wave of four
        // stands at 12, 14, 16 and 18.
        const float reach = static_cast<float>(slot) / static_cast<float>(LevelManager::kWaveSize - 1);
        // A row's own spawns are taken in order and start over when there are more markers than
        // spawns.
        const Vec3 at = !row.spawns.empty() ? row.spawns[static_cast<size_t>(k) % row.spawns.size()]
                                            : OnRing(row.nearRing + (row.farRing - row.nearRing) * reach, side);
        SceneObject* marker = Object("EnemySpawn" + std::to_string(k), root, at);
        marker->rotation = engine::Quat::LookRotation(kPlayerMarker - at);
        waves->enemyspawnpoints.push_back(marker);
    }
    const std::vector<Vec3>& pickups = row.pickupSpots.empty() ? PickupSpotOffsets() : row.pickupSpots;
    for (size_t p = 0; p < pickups.size(); ++p) {
        // A row's own spots are positions in the level, while the shared ones are offsets from the
        // player: {3, 0, 2} becomes {3, 0, -8}, with the marker's height taken off again.
        const Vec3 at = row.pickupSpots.empty() ? kPlayerMarker + pickups[p] - Vec3{0, kPlayerMarker.y, 0} : pickups[p];
        waves->pickupspawnpoints.push_back(Object("PickupSpawn" + std::to_string(p), root, at));
    }
    for (int c = 0; c < row.cover; ++c) {
        Vec3 at;
        // A row may give fewer spots than crates: with 2 spots and a cover of 5, crates 0 and 1
        // use them and 2 to 4 are worked out below.
        if (static_cast<size_t>(c) < row.coverSpots.size()) {
            at = row.coverSpots[static_cast<size_t>(c)];
        } else if (c % 3 == 2) {
            // Beside or behind the player: somewhere to back off to. A second crate on one side
            // stands well behind the first: corner to corner the two would make a pocket that a
            // zombie walking in from the side is caught in.
            const float side = (c % 2 == 0 ? 1.0f : -1.0f);
            // Crates 2, 5, 8 come here and change sides in turn. Crate 2 stands at x 8, 4 behind
            // the player; crate 8, on the same side, at x 6 and 7 behind, where the added 2 takes
            // effect.
            const float behind = 2.0f + static_cast<float>(c % 5) + (c >= 6 ? 2.0f : 0.0f);
            at = kPlayerMarker + Vec3{side * (6.0f + static_cast<float>(c % 4)), -kPlayerMarker.y, -behind};
        } else {
            const float front = std::min(row.arc, kCoverArc);
            // The half step centres a crate in its share of the front: six crates on an arc of 90,
            // cut to 70, put crate 0 at -58.3 degrees and crate 1 at -35. The radius varies from 3
            // to 6 beyond the far ring.
            at = OnRing(row.farRing + 3.0f + static_cast<float>(c % 4), -front + 2 * front * (c + 0.5f) / row.cover);
        }
        const Vec3 size{1.6f + 0.3f * (c % 3), 1.2f + 0.2f * (c % 2), 1.0f};
        Block("Cover" + std::to_string(c + 1), size, kCrate, at + Vec3{0, size.y / 2, 0}, root, "wood");
    }
    for (int d = 0; d < row.drums; ++d) {
        const float side = d % 2 == 0 ? 1.0f : -1.0f;
        // Worked-out drums stand 2 inside the near ring and at most 70 + 18 = 88 degrees to the
        // side, so not behind the player.
        const Vec3 at = static_cast<size_t>(d) < row.drumSpots.size()
                            ? row.drumSpots[static_cast<size_t>(d)]
                            : OnRing(row.nearRing - 2.0f, side * (std::min(row.arc, kCoverArc) + 18.0f));
        SceneObject* drum =
            Block("FuelDrum" + std::to_string(d + 1), {0.7f, 1.0f, 0.7f}, kDrum, at + Vec3{0, 0.5f, 0}, root, "metal");
        auto* blast = drum->AddComponent<kit::ExplosiveDrum>();
        blast->drum = true;
        blast->radius = 5.0f;
        blast->explosionSound = "drum_explosion";
    }

    for (std::string_view kind : row.kinds)
        waves->spawnenemies.push_back(ZombieTemplate(ZombieKindNamed(kind), row.pace, row.bite));
    waves->pickhealth = HealthPickupTemplate();
    // Comes last, once the start marker and the zombie templates it uses exist.
    AddHorde(row, level, root, start, *waves);
    return root;
}

std::vector<engine::Template> LevelVariantTemplates() {
    std::vector<engine::Template> variants;
    int level = 1;
    for (const VariantRow& row : VariantRows()) {
        // The row is held by reference and must stay in place as long as the template may be
        // built; level is copied, because the counter goes on and ends with this function.
        variants.emplace_back("ZombieLevel" + std::to_string(level),
                              [&row, level] { return BuildLevelVariant(row, level); });
        ++level;
    }
    return variants;
}

SceneObject* BuildModeTemplate() {
    SceneObject* root = Object("Mode2");
    root->AddComponent<engine::HudLayer>();  // the zombies' health bar and the minimap are HUD
    SceneObject* bar = Picture("ZombieHealth", root, {490, 690, 300, 16}, "", Color(0, 0, 0, 0.6f))->sceneObject();
    auto* canvas = bar->AddComponent<HEALTHCANVAS>();
    canvas->healthfill = Picture("healthfill", bar, {492, 692, 296, 12}, "bar_fill", Color(0.8f, 0.1f, 0.1f));
    Picture("Minimap", root, {1060, 90, 200, 200}, "minimap_frame", Color(0, 0, 0, 0.45f));
    return root;
}

void RegisterZombieModeResources() { engine::Engine::RegisterTemplate("mode2", BuildModeTemplate); }

// Call once gc has its result dialogs and its players, since they are looked up here; a missing
// dialog or body is passed over.
void AddZombieMode(GameController& gc, SceneObject* hud) {
    SceneObject* holder = Object("GamePlayManager");
    auto* mode = holder->AddComponent<GamePlayManager>();
    mode->pos2 = kVariantSpot;
    SceneObject* spot = Object("spwanpostion2", nullptr, kVariantSpot);
    mode->spwanpostion2 = spot;
    mode->Spawnlevels2 = LevelVariantTemplates();

    mode->RemainingCoins = Label("RemainingCoins", hud, {990, 20, 200, 48}, "0$", Color(1, 0.85f, 0.2f), 36);
    engine::Image* crosshair = Picture("Crosshair", hud, {628, 348, 24, 24}, "crosshair", Color::White());
    SceneObject* intro = Panel("IntroPanel", hud, Color(0, 0, 0, 0.7f), Words{"hud.introTitle"});
    Layer(intro, engine::ModalLayer::Kind::Guide,
          PushButton("IntroCloseButton", intro, {550, 480, 180, 64}, "GamePlayManager.intro_panel", {false}, Words{"hud.fight"}));
    intro->SetActive(false);
    mode->IntroPanel = intro;
    engine::Image* fade = Picture("RestartFade", hud, kFullCanvas, "", Color(0, 0, 0, 0));
    fade->sceneObject()->SetActive(false);

    struct ScoreLine {
        const char* name;     // of the captions' objects: "<name>Caption", "<name>CaptionFaild"
        const char* caption;  // text key
        // References to the manager's own fields, so assigning through a const ScoreLine below
        // still sets the mode's text.
        engine::Ref<engine::Text>& complete;
        engine::Ref<engine::Text>& failed;
        const char* completeName;
        const char* failedName;
    };
    const ScoreLine lines[] = {
        {.name = "HEAD-SHOTS", .caption = "result.headShots", .complete = mode->Headshoottext, .failed = mode->HeadshoottextFaild,
         .completeName = "Headshoottext", .failedName = "HeadshoottextFaild"},
        {.name = "KILLS", .caption = "result.kills", .complete = mode->TotalKillsText, .failed = mode->TotalKillsTextfaild,
         .completeName = "TotalKillsText", .failedName = "TotalKillsTextfaild"},
        {.name = "REWARD", .caption = "result.reward", .complete = mode->RewardText, .failed = mode->RewardTextfaild,
         .completeName = "RewardText", .failedName = "RewardTextfaild"},
    };
    SceneObject* complete = gc.Game_Elements.LevelComplete.Get();
    SceneObject* failed = gc.Game_Elements.LevelFailed.Get();
    float y = 230;
    for (const ScoreLine& line : lines) {
        for (SceneObject* dialog : {complete, failed}) {
            if (!dialog) continue;
            Label(std::string(line.name) + (dialog == complete ? "Caption" : "CaptionFaild"), dialog,
                  {400, y, 300, 44}, Words{line.caption}, Color::White(), 30);
        }
        if (complete) line.complete = Label(line.completeName, complete, {720, y, 160, 44}, "0", Color::White(), 30);
        if (failed) line.failed = Label(line.failedName, failed, {720, y, 160, 44}, "0", Color::White(), 30);
        y += 52;
    }

    for (const Player_Attributes& character : gc.Players) {
        SceneObject* body = character.PlayerObject.Get();
        if (!body) continue;
        // Each body gets its own camera and guns, but the players share one crosshair and one fade
        // picture.
        ArmPlayer(body);
        if (auto* player = body->GetComponent<kit::PlayerController>()) {
            player->crosshair = crosshair;
            player->fadeImage = fade;
            player->hurtSound = "player_hurt";
        }
    }
}

}  // namespace content
