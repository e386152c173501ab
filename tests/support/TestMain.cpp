// Every test starts from a fresh process's state, whatever ran before it in
// the same process. The whole game is wired once, as the program does.
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "platform/engine/ProcessState.h"

namespace {
class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    app::RegisterGameContent();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
