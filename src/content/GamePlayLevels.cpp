#include "content/GamePlayLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Builders.h"
#include "content/GameData.h"
#include "content/TextFiles.h"
#include "platform/engine/Widgets.h"

namespace content {

namespace {
using engine::Shape;

constexpr Color kCover{0.42f, 0.36f, 0.30f};
constexpr Color kWall{0.55f, 0.55f, 0.58f};
constexpr Color kBeacon{1.0f, 0.85f, 0.1f, 0.8f};
constexpr Color kAmmo{0.25f, 0.45f, 0.2f};
constexpr Color kMedKit{0.95f, 0.95f, 0.95f};
constexpr Color kDrum{0.8f, 0.15f, 0.1f};

// Where things stand relative to the level's centre. Every level is laid out
// around the origin: only one of them is left in the scene when play starts.
constexpr float kHalfGround = 30.0f;

}  // namespace

const std::vector<LevelRow>& GamePlayLevelRows() { return LoadedGameData().levels; }

Level_Data BuildLevel(const LevelRow& row, int number, SceneObject* spawnHolder) {
    const std::string n = std::to_string(number);
    Level_Data level;
    SceneObject* root = Object("Level" + n);
    level.LevelObject = root;

    Solid(std::string(row.title) + "Ground", Shape::Kind::Plane, {2 * kHalfGround, 0.1f, 2 * kHalfGround}, row.ground,
          {}, root);
    // Walls on the edge, cover scattered in a ring whose size changes from level to level.
    Solid("WallNorth", Shape::Kind::Box, {2 * kHalfGround, 3, 0.5f}, kWall, {0, 1.5f, kHalfGround}, root);
    Solid("WallSouth", Shape::Kind::Box, {2 * kHalfGround, 3, 0.5f}, kWall, {0, 1.5f, -kHalfGround}, root);
    for (int c = 0; c < row.cover; ++c) {
        const float angle = 6.2831853f * static_cast<float>(c) / static_cast<float>(row.cover) + 0.3f * number;
        const float radius = 8.0f + static_cast<float>((number + c) % 4) * 3.0f;
        Solid("Cover" + std::to_string(c + 1), Shape::Kind::Box, {2.0f, 1.2f, 0.8f}, kCover,
              {radius * std::cos(angle), 0.6f, radius * std::sin(angle)}, root);
    }

    // Items wait in a corner of the level and are moved to their places when it starts.
    struct ItemKind {
        const char* name;
        Vec3 size;
        Color color;
    };
    const ItemKind items[] = {{"AmmoCrate", {0.8f, 0.5f, 0.5f}, kAmmo},
                              {"MedKit", {0.5f, 0.3f, 0.4f}, kMedKit},
                              {"FuelDrum", {0.6f, 0.9f, 0.6f}, kDrum}};
    const int itemCount = 2 + number % 2;
    level.Items.reserve(static_cast<size_t>(itemCount));
    for (int i = 0; i < itemCount; ++i) {
        const ItemKind& kind = items[i];
        SceneObject* item = Solid(kind.name, Shape::Kind::Box, kind.size, kind.color,
                                 {kHalfGround - 1.0f, kind.size.y / 2, kHalfGround - 1.0f - static_cast<float>(i)}, root);
        const float x = static_cast<float>((number * 7 + i * 11) % 21 - 10);
        SceneObject* spot = Object(std::string(kind.name) + "Spawn", root, {x, kind.size.y / 2, 4.0f + 3.0f * i});
        level.Items.push_back({item, spot});
    }

    // Finish points stand further out with every objective, the last one at the far wall.
    const int objectives = static_cast<int>(row.instructions.size());
    level.Objectives.reserve(row.instructions.size());
    for (int k = 0; k < objectives; ++k) {
        const float z = -12.0f + 36.0f * static_cast<float>(k + 1) / static_cast<float>(objectives + 1);
        const float x = (k % 2 == 0 ? -1.0f : 1.0f) * (6.0f + static_cast<float>(number % 5));
        SceneObject* marker = Solid("FinishPoint" + std::to_string(k + 1), Shape::Kind::Capsule, {1.0f, 3.0f, 1.0f},
                                   kBeacon, {x, 1.5f, z}, root);
        level.Objectives.push_back({marker, row.instructions[static_cast<size_t>(k)], ObjectiveKey(number, k + 1)});
    }

    SceneObject* spawn = Object("PlayerSpawn" + n, spawnHolder,
                               {static_cast<float>(number % 5 - 2) * 4.0f, 1.0f, -kHalfGround + 4.0f});
    spawn->rotation = engine::Quat::Euler(0, static_cast<float>((number % 3) - 1) * 20.0f, 0);
    level.PrimaryPlayer = {0, spawn};

    level.isTimeBased = row.minutes * 60 + row.seconds > 0;
    level.Minutes = row.minutes;
    level.Seconds = row.seconds;
    level.GiveReward = !row.rewards.empty();
    level.RewardLevels = row.rewards;

    root->SetActive(false);
    return level;
}

}  // namespace content
