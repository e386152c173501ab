// A program that links the whole game but calls none of its registration
// steps has none of its behaviour: linking is not wiring. Built as a program
// of its own, since the main test runner wires the game before any test.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/Operations.h"
#include "platform/engine/ProcessState.h"
#include "platform/kit/CharacterDamage.h"
#include "platform/kit/FPSPlayer.h"
#include "state/GameManager.h"

namespace {

TEST(Unwired, HasNothingUntilItsRegistrationRunsThenEverything) {
    // Touching a component's code pulls its object file in, as any use would.
    GameManager::Instance().TaskComplete();
    EXPECT_TRUE(engine::LiveState::Sections().empty());
    EXPECT_TRUE(engine::Operations::Names().empty());
    EXPECT_TRUE(engine::ProcessState::Names().empty());
    EXPECT_FALSE(kit::CharacterDamage::KillStep());
    EXPECT_FALSE(kit::FPSPlayer::ReportDeath());
    EXPECT_FALSE(engine::Engine::HasScene("GamePlay"));

    app::RegisterGameContent();
    EXPECT_EQ(engine::LiveState::Sections().size(), 7u);
    EXPECT_TRUE(engine::Operations::Has("GameController.OnLevelCheck"));
    EXPECT_TRUE(engine::Operations::Has("GamePlayManager.Retry"));
    EXPECT_TRUE(kit::CharacterDamage::KillStep());
    EXPECT_TRUE(kit::FPSPlayer::ReportDeath());
    EXPECT_TRUE(engine::Engine::HasScene("GamePlay"));
}

}  // namespace
