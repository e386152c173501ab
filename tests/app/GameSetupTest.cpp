// The game's wiring as the program sets it up (the test runner calls
// app::RegisterGameContent once, as main does): every console section, the
// kit's hooks into the game, and a second call that changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/Operations.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "state/GameManager.h"

namespace {

std::vector<std::string> SectionNames() {
    std::vector<std::string> names;
    for (const engine::LiveSection* s : engine::LiveState::Sections()) names.push_back(s->name);
    return names;
}

TEST(GameSetup, WiresEveryConsoleSectionInItsOrder) {
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"GameManager", "SaveData", "GameController", "GameTutorial",
                                                        "GamePlayManager", "LevelManager", "NpcHealth", "PlayerController",
                                                        "ZombiePack", "PlayerSelection"}));
}

TEST(GameSetup, TheKitsDeathReportLosesTheLevelAndItsKillsGoThroughTheHitLocations) {
    ASSERT_TRUE(kit::NpcHealth::KillStep());
    ASSERT_TRUE(kit::PlayerController::RestartHook());
    ASSERT_TRUE(kit::PlayerController::ReportDeath());
    kit::PlayerController::ReportDeath()();
    EXPECT_TRUE(GameManager::Instance().IsLost());
}

TEST(GameSetup, WiringTwiceRegistersNothingTwice) {
    const auto resets = engine::ProcessState::Names();
    const auto operations = engine::Operations::Names();
    const auto sections = SectionNames();
    app::RegisterGameContent();
    EXPECT_EQ(engine::ProcessState::Names(), resets);
    EXPECT_EQ(engine::Operations::Names(), operations);
    EXPECT_EQ(SectionNames(), sections);
    // Every state the subsystems keep for the process is reset.
    for (const char* owner : {"Engine", "Physics", "Preferences", "GameManager", "SaveData", "LevelManager",
                              "GamePlayManager", "LocationDamage", "kit::AI", "kit::NpcHealth"})
        EXPECT_NE(std::find(resets.begin(), resets.end(), owner), resets.end()) << owner;
}

}  // namespace
