// The twenty level variants of the zombie mode: what each holds, and that each
// is won by shooting its zombies in the real GamePlay scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/EnemyWaveManager.h"
#include "combat/GamePlayManager.h"
#include "combat/LevelManager.h"
#include "content/GamePlayScene.h"
#include "content/ZombieMode.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/CharacterDamage.h"
#include "platform/kit/ExplosiveObject.h"
#include "platform/kit/FPSPlayer.h"
#include "platform/kit/PlayerWeapons.h"
#include "platform/kit/WeaponBehavior.h"
#include "platform/storage/DataFolder.h"
#include "state/GameManager.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class ZombieLevels : public ::testing::Test {
protected:
    testsupport::TempFolder data;

    void Open(int level) {
        ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        content::RegisterGamePlayScene();
        GameManager::Instance().CurrentLevel = level;
        Engine::LoadScene("GamePlay");
        Engine::RunFrames(2);
    }

    // The nearest living zombie's head, by the player's eye.
    static GameObject* NearestHead(const kit::FPSPlayer& player) {
        GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (GameObject* o : Engine::Objects()) {
            if (o->name != "Head" || o->tag != "Flesh" || !o->activeInHierarchy()) continue;
            const float d = Vec3::Distance(o->GetPosition(), player.CameraPosition());
            if (d < bestDistance) best = o, bestDistance = d;
        }
        return best;
    }
};

TEST_F(ZombieLevels, EveryVariantHoldsItsWavesMarkersGroundCoverAndDrums) {
    ASSERT_EQ(content::VariantRows().size(), 20u);
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        LogCapture log;
        Open(n);
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        GameObject* variant = Engine::Find("ZombieLevel" + std::to_string(n));
        ASSERT_NE(variant, nullptr);
        EXPECT_EQ(variant->GetPosition(), content::kVariantSpot);
        auto* waves = variant->GetComponent<LevelManager>();
        ASSERT_NE(waves, nullptr);
        EXPECT_GE(static_cast<int>(waves->enemyspawnpoints.size()), n + 2);
        EXPECT_TRUE(waves->playerspawn);
        int cover = 0, drums = 0, ground = 0;
        for (GameObject* child : variant->children()) {
            if (!child->GetComponent<Collider>()) continue;
            cover += child->name.rfind("Cover", 0) == 0;
            ground += child->name.find("Ground") != std::string::npos;
            drums += child->GetComponent<kit::ExplosiveObject>() != nullptr &&
                     child->GetComponent<kit::ExplosiveObject>()->drum;
        }
        EXPECT_EQ(ground, 1);
        EXPECT_GE(cover, 3);
        EXPECT_GE(drums, 1);
        EXPECT_LE(drums, 2);
        kit::FPSPlayer* player = Engine::FindObjectOfType<kit::FPSPlayer>();
        EXPECT_EQ(player->gameObject()->GetPosition(), waves->playerspawn->GetPosition());
        EXPECT_EQ(LevelManager::TotalEneimes, n + 2);
    }
}

// From level 10 a horde follows the player's arrival; its zombies are kills
// like any other, so the level is won by its tasks whichever zombies fall.
TEST_F(ZombieLevels, EveryLevelIsWonByShootingItsZombies) {
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        Open(n);
        kit::FPSPlayer* player = Engine::FindObjectOfType<kit::FPSPlayer>();
        auto* weapons = player->gameObject()->GetComponentInChildren<kit::PlayerWeapons>();
        auto* horde = Engine::FindObjectOfType<EnemyWaveManager>();
        EXPECT_EQ(horde != nullptr, content::HordeFor(n) > 0);
        int frames = 0;
        while (GameManager::Instance().Objectives > 0 && !player->dead() && frames < 60 * 180) {
            if (GameObject* head = NearestHead(*player)) {
                player->LookAt(head->GetComponent<Collider>()->WorldCenter());
                weapons->CurrentWeapon()->Fire();
            }
            Engine::Step();
            ++frames;
        }
        EXPECT_FALSE(player->dead());
        EXPECT_EQ(GamePlayManager::Totalkills, n + 2);
        EXPECT_EQ(GameManager::Instance().Objectives, 0);
        EXPECT_FALSE(GameManager::Instance().IsLost());
        EXPECT_EQ(GameManager::Instance().totalAISpawned, content::HordeFor(n)) << "the horde came";
        Engine::RunFrames(60);
        int living = 0;
        for (auto* z : Engine::FindObjectsOfType<kit::CharacterDamage>()) living += !z->dead();
        EXPECT_EQ(living, n + 2 + content::HordeFor(n) - GamePlayManager::Totalkills) << "no wave beyond the plan";
    }
}

}  // namespace
