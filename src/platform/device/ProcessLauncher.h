#pragma once
// Starts a program without a shell: the arguments reach it exactly as given,
// so no text inside them can change what runs. The child is reaped in the
// background; the caller never waits for it.
#include <chrono>
#include <string>
#include <vector>

namespace platform {

struct LaunchResult {
    bool ok = false;
    std::string reason;  // the operating system's, when not ok
};

// argv[0] is looked up on PATH.
LaunchResult LaunchDetached(const std::vector<std::string>& argv);

// Starts the program as LaunchDetached does and waits for it to end, but never
// longer than `bound`: then it is left to end in the background and the result
// says so. Ok only when it ended within the bound with status 0.
LaunchResult LaunchAndWait(const std::vector<std::string>& argv, std::chrono::milliseconds bound);

// True when the program exists on PATH as an executable file.
bool ProgramOnPath(const std::string& program);

}  // namespace platform
