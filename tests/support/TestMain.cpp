// Every test starts from a fresh process's state, whatever ran before it in
// the same process.
#include <gtest/gtest.h>

#include "platform/engine/ProcessState.h"

namespace {
class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    return RUN_ALL_TESTS();
}
