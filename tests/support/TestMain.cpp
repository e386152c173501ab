// Every test starts from a fresh process's state, whatever ran before it in
// the same process. The whole game is wired once, as the program does. A
// test that names no data folder of its own gets one of this process's, never
// the player's own folder in the home directory (what a run left there, a
// stored consent answer say, would change what the next run sees).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameSetup.h"
#include "platform/engine/ProcessState.h"

namespace {
class FreshProcessState : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::ProcessState::ResetAll(); }
};
}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path ownData =
        std::filesystem::path(ZT_BINARY_DIR) / "test-data" / ("process-" + std::to_string(::getpid()));
    ::setenv("ZOMBIETOWN_DATA_DIR", ownData.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    app::RegisterGameContent();
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcessState);
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(ownData, ignored);
    return status;
}
