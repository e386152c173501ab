// A program that links the whole game but calls none of its registration
// steps has none of its behaviour: linking is not wiring. Built as a program
// of its own, since the main test runner wires the game before any test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/GameSetup.h"
#include "platform/engine/Engine.h"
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

std::vector<std::string> Verbs() {
    std::vector<std::string> verbs;
    for (const app::ConsoleCommand& row : app::Console::Commands()) verbs.push_back(row.verb);
    return verbs;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(Unwired, HasNothingUntilItsRegistrationRunsThenEverything) {
    // Touching a component's code pulls its object file in, as any use would.
    GameManager::Instance().TaskComplete();
    kit::NpcHealth::KillStep();
    EXPECT_TRUE(SectionNames().empty());
    EXPECT_TRUE(engine::Operations::Names().empty());
    EXPECT_TRUE(engine::ProcessState::Names().empty());
    EXPECT_FALSE(kit::NpcHealth::KillStep());
    EXPECT_FALSE(kit::PlayerController::ReportDeath());
    EXPECT_FALSE(kit::PlayerController::RestartHook());
    EXPECT_FALSE(engine::Engine::HasScene("GamePlay"));
    const std::vector<std::string> consoleOwn = Verbs();
    EXPECT_TRUE(Has(consoleOwn, "help"));
    EXPECT_FALSE(Has(consoleOwn, "shoot")) << "a subsystem's command exists only once it is registered";
    EXPECT_FALSE(Has(consoleOwn, "aim"));
    EXPECT_FALSE(Has(consoleOwn, "ad"));

    app::RegisterGameContent();
    EXPECT_EQ(SectionNames(), (std::vector<std::string>{"GameManager", "SaveData", "GameController", "GameTutorial",
                                                        "GamePlayManager", "LevelManager", "NpcHealth", "PlayerController",
                                                        "ZombiePack", "PlayerSelection"}));
    EXPECT_TRUE(engine::Operations::Has("GameController.OnLevelCheck"));
    EXPECT_TRUE(engine::Operations::Has("MainMenu.PlayBtn"));
    EXPECT_TRUE(engine::Operations::Has("GamePlayManager.Retry"));
    EXPECT_TRUE(engine::Operations::Has("GameTutorial.ShowInstruction"));
    EXPECT_TRUE(engine::Operations::Has("TESTENV.level4"));
    EXPECT_TRUE(engine::Engine::HasScene("TestStage"));
    EXPECT_TRUE(kit::NpcHealth::KillStep());
    EXPECT_TRUE(kit::PlayerController::ReportDeath());
    EXPECT_TRUE(kit::PlayerController::RestartHook());
    EXPECT_TRUE(engine::Engine::HasScene("GamePlay"));
    const std::vector<std::string> wired = Verbs();
    EXPECT_TRUE(Has(wired, "shoot"));
    EXPECT_TRUE(Has(wired, "aim"));
    EXPECT_TRUE(Has(wired, "ad"));
    EXPECT_EQ(wired.size(), consoleOwn.size() + 3);
    // The death report now reaches the game.
    kit::PlayerController::ReportDeath()();
    EXPECT_TRUE(GameManager::Instance().IsLost());
}

}  // namespace
