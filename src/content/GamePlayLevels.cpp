#include "content/GamePlayLevels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Builders.h"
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

// Slow, steady and quick wins: a third of the time limit each.
constexpr int kRewardBands = 3;
}  // namespace

const std::vector<LevelRow>& GamePlayLevelRows() {
    static const std::vector<LevelRow> rows = {
        {.title = "Outskirts", .ground = {0.35f, 0.5f, 0.25f},
         .instructions = {"Search the farm for survivors", "Clear the walkers out of the barn",
                          "Reach the road into town"},
         .rewards = true, .cover = 3},
        {.title = "Main Street", .ground = {0.4f, 0.4f, 0.42f},
         .instructions = {"Hold the diner until the street is clear", "Get to the hardware store"},
         .rewards = false, .cover = 4},
        {.title = "Gas Station", .ground = {0.45f, 0.42f, 0.38f},
         .instructions = {"Secure the pumps before the horde arrives", "Fill the jerry can",
                          "Escape through the car wash"},
         .minutes = 1, .seconds = 30, .rewards = true, .cover = 5},
        {.title = "School Yard", .ground = {0.3f, 0.45f, 0.3f},
         .instructions = {"Check the gym", "Clear the classrooms", "Ring the school bell to draw them out",
                          "Climb to the roof"},
         .rewards = false, .cover = 6},
        {.title = "Hospital", .ground = {0.7f, 0.72f, 0.75f},
         .instructions = {"Find the pharmacy", "Collect the medical supplies", "Get out through the ambulance bay"},
         .rewards = false, .cover = 3},
        {.title = "Police Station", .ground = {0.25f, 0.28f, 0.4f},
         .instructions = {"Break into the armoury", "Free the officer in the cells", "Restore power to the radio",
                          "Hold the front desk"},
         .minutes = 2, .rewards = true, .cover = 4},
        {.title = "Church", .ground = {0.5f, 0.45f, 0.4f},
         .instructions = {"Barricade the doors", "Ring the bell for the survivors"},
         .rewards = false, .cover = 5},
        {.title = "Supermarket", .ground = {0.6f, 0.6f, 0.55f},
         .instructions = {"Clear the car park", "Check the checkout lanes", "Search the stock room", "Load the van",
                          "Drive out through the loading dock"},
         .rewards = false, .cover = 6},
        {.title = "Rail Yard", .ground = {0.38f, 0.3f, 0.25f},
         .instructions = {"Switch the points to the north line", "Uncouple the burning wagon", "Board the last train"},
         .minutes = 2, .seconds = 30, .rewards = true, .cover = 3},
        {.title = "Harbour", .ground = {0.2f, 0.35f, 0.5f},
         .instructions = {"Clear the fish market", "Find the harbour master's keys", "Start the ferry engine",
                          "Cast off"},
         .rewards = true, .cover = 4},
        {.title = "Sawmill", .ground = {0.45f, 0.35f, 0.2f},
         .instructions = {"Cut the power to the saws", "Clear the log yard", "Signal the helicopter from the tower"},
         .rewards = false, .cover = 5},
        {.title = "Power Plant", .ground = {0.35f, 0.38f, 0.35f},
         .instructions = {"Enter through the turbine hall", "Reset the cooling pumps", "Clear the control room",
                          "Restart the generator", "Get out before the overload"},
         .minutes = 3, .rewards = true, .cover = 6},
        {.title = "Trailer Park", .ground = {0.5f, 0.48f, 0.3f},
         .instructions = {"Check every trailer", "Siphon fuel from the pick-up"},
         .rewards = false, .cover = 3},
        {.title = "Cemetery", .ground = {0.2f, 0.3f, 0.2f},
         .instructions = {"Follow the path to the chapel", "Clear the crypt", "Lock the cemetery gates"},
         .rewards = false, .cover = 4},
        {.title = "Bridge", .ground = {0.42f, 0.42f, 0.45f},
         .instructions = {"Push through the wrecked cars", "Plant the charge on the pillar", "Cross before it blows"},
         .minutes = 1, .seconds = 45, .rewards = true, .cover = 5},
        {.title = "Mall", .ground = {0.65f, 0.6f, 0.62f},
         .instructions = {"Get in through the food court", "Clear the cinema", "Find the security office",
                          "Lock down the mall"},
         .rewards = false, .cover = 6},
        {.title = "Water Works", .ground = {0.3f, 0.4f, 0.45f},
         .instructions = {"Close the overflow valve", "Clear the filter beds", "Restore clean water to the town"},
         .rewards = false, .cover = 3},
        {.title = "Army Checkpoint", .ground = {0.4f, 0.42f, 0.3f},
         .instructions = {"Retake the gate", "Find the radio codes", "Call in the convoy", "Defend the checkpoint"},
         .minutes = 2, .seconds = 15, .rewards = true, .cover = 4},
        {.title = "Radio Tower", .ground = {0.33f, 0.33f, 0.36f},
         .instructions = {"Climb the access road", "Repair the transmitter", "Broadcast the evacuation message"},
         .rewards = false, .cover = 5},
        {.title = "Town Hall", .ground = {0.55f, 0.5f, 0.45f},
         .instructions = {"Fight through the square", "Open the vault", "Reach the mayor's office",
                          "Raise the flag on the roof", "Hold out for the rescue"},
         .minutes = 3, .rewards = true, .cover = 6},
    };
    return rows;
}

std::vector<Reward_Data> RewardBands(int count, int topCoins) {
    std::vector<Reward_Data> bands;
    count = std::max(count, 1);
    for (int j = 0; j < count; ++j) {
        Reward_Data band;
        band.MinTime = j * 100 / count;
        band.MaxTime = j == count - 1 ? 100 : (j + 1) * 100 / count - 1;
        const int coins = (topCoins * (j + 1) / count) / 10 * 10;
        const int stars = 1 + 3 * j / count;
        band.RewardInfo = {{RewardTypes::Coins, std::max(coins, 10)}, {RewardTypes::Other, stars}};
        bands.push_back(std::move(band));
    }
    return bands;
}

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
    for (int k = 0; k < objectives; ++k) {
        const float z = -12.0f + 36.0f * static_cast<float>(k + 1) / static_cast<float>(objectives + 1);
        const float x = (k % 2 == 0 ? -1.0f : 1.0f) * (6.0f + static_cast<float>(number % 5));
        SceneObject* marker = Solid("FinishPoint" + std::to_string(k + 1), Shape::Kind::Capsule, {1.0f, 3.0f, 1.0f},
                                   kBeacon, {x, 1.5f, z}, root);
        level.Objectives.push_back({marker, std::string(row.instructions[static_cast<size_t>(k)])});
    }

    SceneObject* spawn = Object("PlayerSpawn" + n, spawnHolder,
                               {static_cast<float>(number % 5 - 2) * 4.0f, 1.0f, -kHalfGround + 4.0f});
    spawn->rotation = engine::Quat::Euler(0, static_cast<float>((number % 3) - 1) * 20.0f, 0);
    level.PrimaryPlayer = {0, spawn};

    level.isTimeBased = row.minutes * 60 + row.seconds > 0;
    level.Minutes = row.minutes;
    level.Seconds = row.seconds;
    level.GiveReward = row.rewards;
    if (row.rewards) level.RewardLevels = RewardBands(kRewardBands, 100 + 25 * number);

    root->SetActive(false);
    return level;
}

}  // namespace content
