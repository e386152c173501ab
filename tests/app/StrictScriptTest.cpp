// --strict: a script in which any command was refused with `!` ends with exit
// status 4, so a QA or modder's script can fail a build; without it such a
// script ends with 0 as before.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "support/Shell.h"
#include "support/TempFolder.h"

namespace {

struct StrictCase {
    const char* name;
    const char* script;  // printf text, piped to --script -
    bool strict;
    int status;
};

class StrictScript : public ::testing::TestWithParam<StrictCase> {};

TEST_P(StrictScript, ExitsFourAfterARefusedCommandOnlyWhenStrict) {
    const StrictCase& c = GetParam();
    testsupport::TempFolder dir;
    int status = 0;
    const std::string out = testsupport::Shell(std::string("printf '") + c.script + "' | " + testsupport::kGame +
                                                   " --headless --seed 1 --data-dir " + dir.Path().string() +
                                                   (c.strict ? " --strict" : "") + " --script - 2>/dev/null",
                                               status);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.script << "\n" << out;
    // Strict or not, the run goes on after a refusal: a later query is still answered.
    if (std::string(c.script).find("scene") != std::string::npos) {
        EXPECT_NE(out.find("= SplashScreen"), std::string::npos) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictScript,
    ::testing::Values(StrictCase{"OneRefusedTap", "tap NoSuchButton\\n", true, 4},
                      StrictCase{"NoSuchButtonStrict", "tap NoSuchButton\\nscene\\n", true, 4},
                      StrictCase{"NoSuchButtonNotStrict", "tap NoSuchButton\\nscene\\n", false, 0},
                      StrictCase{"NothingRefusedStrict", "frames 1\\nscene\\n", true, 0},
                      StrictCase{"UnknownVerbStrict", "nosuchverb\\nscene\\n", true, 4},
                      StrictCase{"BadNumberStrict", "frames -3\\nscene\\n", true, 4},
                      StrictCase{"UsageAfterTheLastQueryStrict", "frames 1\\nscene\\nframes\\n", true, 4}),
    [](const ::testing::TestParamInfo<StrictCase>& info) { return std::string(info.param.name); });

}  // namespace
