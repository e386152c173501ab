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
#include "content/Weapons.h"
#include "content/Zombies.h"
#include "level/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/FPSPlayer.h"

namespace content {

namespace {

using engine::Shape;

constexpr float kHalfGround = 32.0f;
constexpr float kWallHeight = 3.0f;
constexpr Vec3 kPlayerMarker{0, 1.0f, -22.0f};  // the player's centre; the ground is at 0
constexpr Color kCrate{0.45f, 0.36f, 0.24f};
constexpr Color kWall{0.5f, 0.5f, 0.54f};
constexpr Color kDrum{0.78f, 0.16f, 0.08f};
constexpr float kDegToRad = 0.0174532925f;

// A solid with a box collider of the same size: something to stand behind.
GameObject* Block(const std::string& name, Vec3 size, Color color, Vec3 at, GameObject* parent) {
    GameObject* o = Solid(name, Shape::Kind::Box, size, color, at, parent);
    o->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return o;
}

Vec3 OnRing(float radius, float degrees) {
    const float a = degrees * kDegToRad;
    return kPlayerMarker + Vec3{radius * std::sin(a), -kPlayerMarker.y, radius * std::cos(a)};
}

}  // namespace

const std::vector<VariantRow>& VariantRows() {
    static const std::vector<VariantRow> rows = {
        {.name = "Farmyard", .ground = {0.33f, 0.48f, 0.24f},
         .nearRing = 12, .farRing = 14, .arc = 25, .cover = 3, .drums = 1, .kinds = {"Walker"}},
        {.name = "Barn", .ground = {0.4f, 0.36f, 0.26f},
         .nearRing = 12, .farRing = 16, .arc = 30, .cover = 3, .drums = 1, .kinds = {"Walker"}},
        {.name = "Crossroads", .ground = {0.38f, 0.38f, 0.4f},
         .nearRing = 12, .farRing = 18, .arc = 35, .cover = 4, .drums = 1, .kinds = {"Walker"}},
        {.name = "Diner", .ground = {0.42f, 0.4f, 0.38f},
         .nearRing = 13, .farRing = 19, .arc = 40, .cover = 4, .drums = 2, .kinds = {"Walker", "Runner"}},
        {.name = "Car Park", .ground = {0.3f, 0.3f, 0.32f},
         .nearRing = 13, .farRing = 20, .arc = 45, .cover = 5, .drums = 1, .kinds = {"Walker", "Runner"}},
        {.name = "Schoolyard", .ground = {0.32f, 0.46f, 0.3f},
         .nearRing = 13, .farRing = 21, .arc = 45, .cover = 5, .drums = 2, .kinds = {"Walker", "Runner"}},
        {.name = "Chapel", .ground = {0.44f, 0.41f, 0.37f},
         .nearRing = 14, .farRing = 22, .arc = 50, .cover = 5, .drums = 1, .kinds = {"Walker", "Runner"}},
        {.name = "Loading Dock", .ground = {0.5f, 0.5f, 0.47f},
         .nearRing = 14, .farRing = 22, .arc = 50, .cover = 6, .drums = 2, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Rail Yard", .ground = {0.36f, 0.3f, 0.25f},
         .nearRing = 14, .farRing = 23, .arc = 55, .cover = 6, .drums = 1, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Pier", .ground = {0.28f, 0.34f, 0.42f},
         .nearRing = 14, .farRing = 23, .arc = 55, .cover = 6, .drums = 2, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Log Yard", .ground = {0.42f, 0.34f, 0.2f},
         .nearRing = 15, .farRing = 24, .arc = 55, .cover = 6, .drums = 1, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Turbine Hall", .ground = {0.34f, 0.36f, 0.34f},
         .nearRing = 15, .farRing = 24, .arc = 60, .cover = 7, .drums = 2, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Trailer Park", .ground = {0.47f, 0.45f, 0.3f},
         .nearRing = 15, .farRing = 25, .arc = 60, .cover = 7, .drums = 1, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Graveyard", .ground = {0.22f, 0.3f, 0.22f},
         .nearRing = 15, .farRing = 25, .arc = 60, .cover = 7, .drums = 2, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Bridge Deck", .ground = {0.4f, 0.4f, 0.43f},
         .nearRing = 16, .farRing = 26, .arc = 60, .cover = 7, .drums = 1, .kinds = {"Runner", "Brute"}},
        {.name = "Food Court", .ground = {0.6f, 0.56f, 0.58f},
         .nearRing = 16, .farRing = 26, .arc = 65, .cover = 8, .drums = 2, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Filter Beds", .ground = {0.3f, 0.38f, 0.43f},
         .nearRing = 16, .farRing = 27, .arc = 65, .cover = 8, .drums = 1, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Checkpoint", .ground = {0.38f, 0.4f, 0.3f},
         .nearRing = 16, .farRing = 27, .arc = 65, .cover = 8, .drums = 2, .kinds = {"Runner", "Brute"}},
        {.name = "Radio Mast", .ground = {0.32f, 0.32f, 0.35f},
         .nearRing = 17, .farRing = 28, .arc = 70, .cover = 8, .drums = 1, .kinds = {"Walker", "Runner", "Brute"}},
        {.name = "Town Square", .ground = {0.52f, 0.48f, 0.43f},
         .nearRing = 17, .farRing = 28, .arc = 70, .cover = 9, .drums = 2, .kinds = {"Walker", "Runner", "Brute"}},
    };
    return rows;
}

int EnemyMarkersFor(int level) { return level + 3; }

int HordeFor(int level) { return level >= 10 ? 2 + (level - 10) / 4 : 0; }

namespace {

// The horde: one wave over markers beyond the farthest enemy marker, released
// by the player standing on the start marker. Every zombie of it is a kill
// like any other, so it only brings the level's tasks closer.
void AddHorde(const VariantRow& row, int level, GameObject* root, GameObject* start, LevelManager& waves) {
    const int count = HordeFor(level);
    if (count <= 0) return;
    GameObject* holder = Object("Horde", root);
    auto* horde = holder->AddComponent<EnemyWaveManager>();
    horde->startWait = kHordeWait;
    horde->deadPrefab = waves.spawnenemies;
    horde->wave = {Wave{}};
    for (int k = 0; k < count; ++k) {
        const float side = -row.arc / 2 + row.arc * static_cast<float>(k) / static_cast<float>(std::max(1, count - 1));
        horde->wave[0].deadSpawnPoints.push_back(
            Object("HordeSpawn" + std::to_string(k), holder, OnRing(row.farRing + 2.0f, side)));
    }
    GameObject* gate = Object("HordeTrigger", root, start->localPosition);
    auto* trigger = gate->AddComponent<PlayerTrigger>();
    trigger->radius = 2.0f;
    trigger->operation = "EnemyWaveManager.EWMAwake";
}

}  // namespace

GameObject* BuildLevelVariant(const VariantRow& row, int level) {
    const std::string n = std::to_string(level);
    GameObject* root = Object("ZombieLevel" + n);
    auto* waves = root->AddComponent<LevelManager>();

    GameObject* ground = Solid(std::string(row.name) + "Ground", Shape::Kind::Plane,
                               {2 * kHalfGround, 0.1f, 2 * kHalfGround}, row.ground, {}, root);
    auto* floor =
        ground->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{2 * kHalfGround, 1, 2 * kHalfGround});
    floor->center = {0, -0.5f, 0};
    const Vec3 across{2 * kHalfGround, kWallHeight, 0.6f}, along{0.6f, kWallHeight, 2 * kHalfGround};
    Block("WallNorth", across, kWall, {0, kWallHeight / 2, kHalfGround}, root);
    Block("WallSouth", across, kWall, {0, kWallHeight / 2, -kHalfGround}, root);
    Block("WallEast", along, kWall, {kHalfGround, kWallHeight / 2, 0}, root);
    Block("WallWest", along, kWall, {-kHalfGround, kWallHeight / 2, 0}, root);

    GameObject* start = Object("PlayerSpawn", root, kPlayerMarker);
    waves->playerspawn = start;

    // Markers on an arc ahead of the player, nearest first, so each zombie has a
    // clear walk in: cover stands beyond the arc, beside and behind the player.
    const int markers = EnemyMarkersFor(level);
    for (int k = 0; k < markers; ++k) {
        const float t = markers == 1 ? 0.0f : static_cast<float>(k) / static_cast<float>(markers - 1);
        const float side = (k % 2 == 0 ? 1.0f : -1.0f) * row.arc * static_cast<float>((k + 1) / 2) /
                           static_cast<float>((markers + 1) / 2);
        const Vec3 at = OnRing(row.nearRing + (row.farRing - row.nearRing) * t, side);
        GameObject* marker = Object("EnemySpawn" + std::to_string(k), root, at);
        marker->localRotation = engine::Quat::LookRotation(kPlayerMarker - at);
        waves->enemyspawnpoints.push_back(marker);
    }
    for (int c = 0; c < row.cover; ++c) {
        Vec3 at;
        if (c % 3 == 2) {
            // Beside or behind the player: somewhere to back off to.
            const float side = (c % 2 == 0 ? 1.0f : -1.0f);
            at = kPlayerMarker + Vec3{side * (6.0f + static_cast<float>(c % 4)), -kPlayerMarker.y, -2.0f - (c % 5)};
        } else {
            at =
                OnRing(row.farRing + 3.0f + static_cast<float>(c % 4), -row.arc + 2 * row.arc * (c + 0.5f) / row.cover);
        }
        const Vec3 size{1.6f + 0.3f * (c % 3), 1.2f + 0.2f * (c % 2), 1.0f};
        Block("Cover" + std::to_string(c + 1), size, kCrate, at + Vec3{0, size.y / 2, 0}, root);
    }
    for (int d = 0; d < row.drums; ++d) {
        const float side = d % 2 == 0 ? 1.0f : -1.0f;
        const Vec3 at = OnRing(row.nearRing - 2.0f, side * (row.arc + 18.0f));
        GameObject* drum =
            Block("FuelDrum" + std::to_string(d + 1), {0.7f, 1.0f, 0.7f}, kDrum, at + Vec3{0, 0.5f, 0}, root);
        auto* blast = drum->AddComponent<kit::ExplosiveObject>();
        blast->drum = true;
        blast->radius = 5.0f;
        blast->explosionSound = "drum_explosion";
    }

    for (std::string_view kind : row.kinds) waves->spawnenemies.push_back(ZombieTemplate(ZombieKindNamed(kind)));
    waves->pickhealth = HealthPickupTemplate();
    AddHorde(row, level, root, start, *waves);
    return root;
}

std::vector<engine::Prefab> LevelVariantTemplates() {
    std::vector<engine::Prefab> variants;
    int level = 1;
    for (const VariantRow& row : VariantRows()) {
        variants.emplace_back("ZombieLevel" + std::to_string(level),
                              [&row, level] { return BuildLevelVariant(row, level); });
        ++level;
    }
    return variants;
}

GameObject* BuildModeTemplate() {
    GameObject* root = Object("Mode2");
    GameObject* bar = Picture("ZombieHealth", root, {490, 690, 300, 16}, "", Color(0, 0, 0, 0.6f))->gameObject();
    auto* canvas = bar->AddComponent<HEALTHCANVAS>();
    canvas->healthfill = Picture("healthfill", bar, {492, 692, 296, 12}, "bar_fill", Color(0.8f, 0.1f, 0.1f));
    Picture("Minimap", root, {1060, 90, 200, 200}, "minimap_frame", Color(0, 0, 0, 0.45f));
    return root;
}

void RegisterZombieModeResources() { engine::Engine::RegisterPrefab("mode2", BuildModeTemplate); }

void AddZombieMode(GameController& gc, GameObject* hud) {
    GameObject* holder = Object("GamePlayManager");
    auto* mode = holder->AddComponent<GamePlayManager>();
    mode->pos2 = kVariantSpot;
    GameObject* spot = Object("spwanpostion2", nullptr, kVariantSpot);
    mode->spwanpostion2 = spot;
    mode->Spawnlevels2 = LevelVariantTemplates();

    mode->RemainingCoins = Label("RemainingCoins", hud, {1060, 20, 200, 48}, "0$", Color(1, 0.85f, 0.2f), 36);
    engine::Image* crosshair = Picture("Crosshair", hud, {628, 348, 24, 24}, "crosshair", Color::White());
    GameObject* intro = Panel("IntroPanel", hud, Color(0, 0, 0, 0.7f), "KILL EVERY ZOMBIE");
    PushButton("IntroCloseButton", intro, {550, 480, 180, 64}, "GamePlayManager.intro_panel", {false}, "FIGHT");
    intro->SetActive(false);
    mode->IntroPanel = intro;
    engine::Image* fade = Picture("RestartFade", hud, kFullCanvas, "", Color(0, 0, 0, 0));
    fade->gameObject()->SetActive(false);

    struct ScoreLine {
        const char* caption;
        engine::Ref<engine::Text>& complete;
        engine::Ref<engine::Text>& failed;
        const char* completeName;
        const char* failedName;
    };
    const ScoreLine lines[] = {
        {.caption = "HEAD-SHOTS", .complete = mode->Headshoottext, .failed = mode->HeadshoottextFaild,
         .completeName = "Headshoottext", .failedName = "HeadshoottextFaild"},
        {.caption = "KILLS", .complete = mode->TotalKillsText, .failed = mode->TotalKillsTextfaild,
         .completeName = "TotalKillsText", .failedName = "TotalKillsTextfaild"},
        {.caption = "REWARD", .complete = mode->RewardText, .failed = mode->RewardTextfaild,
         .completeName = "RewardText", .failedName = "RewardTextfaild"},
    };
    GameObject* complete = gc.Game_Elements.LevelComplete.Get();
    GameObject* failed = gc.Game_Elements.LevelFailed.Get();
    float y = 230;
    for (const ScoreLine& line : lines) {
        for (GameObject* dialog : {complete, failed}) {
            if (!dialog) continue;
            Label(std::string(line.caption) + (dialog == complete ? "Caption" : "CaptionFaild"), dialog,
                  {400, y, 300, 44}, line.caption, Color::White(), 30);
        }
        if (complete) line.complete = Label(line.completeName, complete, {720, y, 160, 44}, "0", Color::White(), 30);
        if (failed) line.failed = Label(line.failedName, failed, {720, y, 160, 44}, "0", Color::White(), 30);
        y += 52;
    }

    for (const Player_Attributes& character : gc.Players) {
        GameObject* body = character.PlayerObject.Get();
        if (!body) continue;
        ArmPlayer(body);
        if (auto* player = body->GetComponent<kit::FPSPlayer>()) {
            player->crosshair = crosshair;
            player->fadeImage = fade;
            player->hurtSound = "player_hurt";
        }
    }
}

}  // namespace content
