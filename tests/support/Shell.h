#pragma once
// Running the zombietown program itself, for what only a process shows
// (options, exit codes, standard output byte for byte).
#include <cstdio>
#include <string>

namespace testsupport {

// Standard output of `command` run by the shell; `status` as pclose gives it.
inline std::string Shell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) output.append(buf, n);
    status = pclose(pipe);
    return output;
}

inline const std::string kGame = std::string(ZT_BINARY_DIR) + "/src/zombietown";

}  // namespace testsupport
