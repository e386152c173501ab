// Every gun's shots, with handling on as the window plays, group on a wall
// the way its row says: 100 shots of each at a wall 10 m off, from the hip and
// down the sights, land as spread as its cone makes them at that distance, the
// guns group in the order of their accuracy bars (the most accurate tightest),
// and the sights tighten each group.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "content/Weapons.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/physics/Physics.h"
#include "platform/input/Input.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponRack.h"
#include "support/TempFolder.h"

namespace {

using engine::Vec3;
using kit::Weapon;

constexpr int kShots = 100;
constexpr float kWallFace = 24.7f;  // the test yard's north wall, its face toward the yard
constexpr float kDistance = 10.0f;
constexpr float kPi = 3.14159265f;

class GunSpreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = "GamePlay";
        options.seed = 3;
        console_ = std::make_unique<app::Console>(options, out_);
        Do("load TestStage");
        Do("frames 2");
        Do("tap StartButton3");  // the far wall
        Do("frames 2");
        player_ = engine::Engine::FindFirst<kit::PlayerController>();
        ASSERT_NE(player_, nullptr);
        rack_ = player_->sceneObject()->GetComponentInChildren<kit::WeaponRack>();
        ASSERT_NE(rack_, nullptr);
        ASSERT_EQ(rack_->weaponList.size(), content::WeaponRows().size());
        player_->sceneObject()->SetPosition({0, 1, kWallFace - kDistance});
        aim_ = {0, player_->CameraPosition().y, kWallFace};
        player_->LookAt(aim_);
    }
    void Do(const std::string& line) { ASSERT_TRUE(console_->Execute(line)) << line; }

    // The mean distance of `kShots` hits on the wall from the point aimed at, with gun `index` of the rows.
    float Group(size_t index, bool aimed, bool handling = true) {
        rack_->weaponList[index].owned = true;
        Weapon::handlingOn = false;  // taken up at once: the putting away is not what is measured here
        EXPECT_TRUE(rack_->SelectWeapon(static_cast<int>(index)));
        Weapon* gun = rack_->CurrentWeapon();
        EXPECT_EQ(gun->weaponName, content::WeaponRows()[index].name);
        // The cone alone: this copy of the row neither kicks nor waits out its rate between shots.
        gun->handling.climb = gun->handling.side = 0;
        gun->fireRate = 0.001f;
        Weapon::handlingOn = handling;
        platform::Input::Edit().aim = aimed;
        float sum = 0;
        for (int shot = 0; shot < kShots; ++shot) {
            gun->bulletsLeft = gun->bulletsPerClip;
            engine::Engine::Step();
            EXPECT_EQ(gun->Fire(), Weapon::Refusal::None) << gun->weaponName << " shot " << shot;
            const auto hit = engine::Physics::Raycast(gun->lastShotFrom(), gun->lastShotDirection(), gun->range,
                                                      player_->sceneObject());
            EXPECT_TRUE(hit && hit->sceneObject->name == "WallNorth") << gun->weaponName << " shot " << shot;
            if (!hit) continue;
            sum += std::hypot(hit->point.x - aim_.x, hit->point.y - aim_.y);
        }
        platform::Input::Edit().aim = false;
        return sum / kShots;
    }
    // Shots spread evenly over a cone's disc lie on average two thirds of its radius from the middle.
    static float Expected(float coneDegrees) { return 2.0f / 3 * kDistance * std::tan(coneDegrees * kPi / 180); }

    testsupport::TempFolder folder_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
    kit::PlayerController* player_ = nullptr;
    kit::WeaponRack* rack_ = nullptr;
    Vec3 aim_;
};

TEST_F(GunSpreadTest, EachGunGroupsAsItsConeSaysInTheOrderOfItsAccuracyAndTighterDownTheSights) {
    struct Measured {
        std::string name;
        int accuracy;
        float hip, aimed;
    };
    std::vector<Measured> guns;
    const std::vector<content::WeaponRow>& rows = content::WeaponRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const kit::Handling& h = rows[i].handling;
        const Measured m{rows[i].name, content::AccuracyBar(h.spread), Group(i, false), Group(i, true)};
        if (!rows[i].shop.title.empty()) {
            EXPECT_EQ(m.accuracy, rows[i].shop.accuracy) << m.name << ": the shop's bar is the spread's";
        }
        EXPECT_NEAR(m.hip, Expected(h.spread), 0.12f * Expected(h.spread) + 1e-3f) << m.name << " from the hip";
        EXPECT_NEAR(m.aimed, Expected(h.aimedSpread), 0.12f * Expected(h.aimedSpread) + 1e-3f) << m.name << " aimed";
        EXPECT_LT(m.aimed, m.hip) << m.name;
        RecordProperty(m.name + "_group_cm", std::to_string(m.hip * 100) + " hip (cone " +
                                                 std::to_string(Expected(h.spread) * 100) + "), " +
                                                 std::to_string(m.aimed * 100) + " aimed (cone " +
                                                 std::to_string(Expected(h.aimedSpread) * 100) + ")");
        guns.push_back(m);
    }
    std::sort(guns.begin(), guns.end(), [](const Measured& a, const Measured& b) { return a.accuracy > b.accuracy; });
    for (size_t k = 1; k < guns.size(); ++k) {
        EXPECT_LT(guns[k - 1].hip, guns[k].hip) << guns[k - 1].name << " (accuracy " << guns[k - 1].accuracy
                                                << ") groups no tighter than " << guns[k].name << " ("
                                                << guns[k].accuracy << ")";
    }
}

// The scatter's numbers are its own: the game's seeded generator stands where it would have with every shot
// fired straight.
TEST_F(GunSpreadTest, TheScatterLeavesTheGamesRandomNumbersAlone) {
    uint32_t next[2];
    for (const bool scatter : {false, true}) {
        engine::Random::Seed(77);
        Group(2, false, scatter);
        next[scatter] = engine::Random::NextU32();
    }
    EXPECT_EQ(next[1], next[0]);
}

}  // namespace
