#pragma once
// The game as a child process: started on a data folder with a script, its
// standard output collected, killed with SIGKILL after a given time (never,
// when negative). A run that ends on its own must exit 0.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace testsupport {

struct GameRun {
    std::string output;  // everything the game wrote before it died
    bool killed = false;
};

// Starts the game on `folder` with `script`, kills it after `killAfter`
// (never, when negative) and collects what it wrote until then.
inline GameRun RunGame(const std::filesystem::path& folder, const std::filesystem::path& script, std::chrono::microseconds killAfter) {
    int out[2];
    if (pipe(out) != 0) ADD_FAILURE() << "pipe failed";
    const std::string binary = std::string(ZT_BINARY_DIR) + "/src/zombietown";
    const std::string dataDir = folder.string(), scriptPath = script.string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        const int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execl(binary.c_str(), binary.c_str(), "--headless", "--seed", "3", "--data-dir", dataDir.c_str(), "--script",
              scriptPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    GameRun run;
    const auto deadline = std::chrono::steady_clock::now() + killAfter;
    char buffer[4096];
    for (;;) {
        int waitMs = -1;
        if (killAfter.count() >= 0) {
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                run.killed = true;
                break;
            }
            waitMs = static_cast<int>((left.count() + 999) / 1000);
        }
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, waitMs) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;  // the game ended on its own
            run.output.append(buffer, static_cast<size_t>(n));
        }
    }
    // What was in the pipe at the kill was written before it.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) run.output.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!run.killed) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    else if (WIFEXITED(status)) run.killed = false;  // it had ended before the kill came
    return run;
}

}  // namespace testsupport
