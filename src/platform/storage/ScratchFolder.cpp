#include "platform/storage/ScratchFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    // Memory-backed where the system has it: what is thrown away at the end
    // need not wait for a disk on every crash-safe write.
    std::error_code ec;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, ec) || ::access(base.c_str(), W_OK | X_OK) != 0) {
        base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
    }
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data())) path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace platform
