/*
 * Starts programs with posix_spawnp and sees to it that their exit status is collected. Both
 * launch calls share one spawn step; the detached one then gives the child to a background thread,
 * while the waiting one polls it and gives it away only when the bound has passed. A child may be
 * reaped by one side only, because its pid can be used again afterwards.
 */
#include "platform/device/ProcessLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace platform {

namespace {

LaunchResult Spawn(const std::vector<std::string>& argv, pid_t& pid) {
    if (argv.empty() || argv[0].empty()) return {false, "no program given"};
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers refer to the strings in `argv`, which outlive the call. The cast only satisfies
    // the parameter type; posix_spawnp does not change the text.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The argument list has to end with a null pointer, hence the extra place reserved above.
    args.push_back(nullptr);
    const int err = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns its error number, so errno is not consulted here.
    if (err != 0) return {false, std::strerror(err)};
    return {true, {}};
}

// A child nobody waits for stays a zombie until the game ends.
void ReapInBackground(pid_t pid) {
    // The pid is copied, because the caller's variable may be gone when the thread runs. A wait
    // interrupted by a signal is repeated, or the child would stay unreaped.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

LaunchResult LaunchDetached(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    LaunchResult started = Spawn(argv, pid);
    if (started.ok) ReapInBackground(pid);
    return started;
}

LaunchResult LaunchAndWait(const std::vector<std::string>& argv, std::chrono::milliseconds bound) {
    pid_t pid = 0;
    LaunchResult started = Spawn(argv, pid);
    if (!started.ok) return started;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        int status = 0;
        // WNOHANG gives 0 while the child still runs, which leads on to the clock. Asking before
        // looking at the clock means that even a bound of 0 checks the child once.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return {false, std::strerror(errno)};
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, {}};
            return {false, WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                             : "ended by signal " + std::to_string(WTERMSIG(status))};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ReapInBackground(pid);
            return {false, "still running after " + std::to_string(bound.count()) + " ms"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

bool ProgramOnPath(const std::string& program) {
    if (program.empty() || program.find('/') != std::string::npos) return false;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::istringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty entry, as in "/bin::/usr/bin", would turn into "/" plus the program, a file at
        // the root, so it is passed over.
        if (dir.empty()) continue;
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

}  // namespace platform
