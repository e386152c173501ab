#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::string path = (folder / "zombietown.lock").string();
    constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NOCTTY;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
    // A read-only folder may still hold the lock file of an earlier run; a
    // lock through a read-only descriptor keeps out another copy all the same.
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | kFlags);
    if (fd_ < 0) {
        reason_ = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        state_ = State::Held;
        // The holder's id, for the message a second copy prints; only a hint,
        // so a read-only lock file without it is fine.
        const std::string pid = std::to_string(::getpid()) + "\n";
        if (::ftruncate(fd_, 0) == 0) [[maybe_unused]] ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
        return;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        state_ = State::InUse;
        char text[32] = {};
        ssize_t n = ::pread(fd_, text, sizeof text - 1, 0);
        std::string holder = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
        if (auto end = holder.find_first_not_of("0123456789"); end != std::string::npos) holder.resize(end);
        reason_ = holder.empty() ? "another running game holds " + path
                                 : "another running game (process " + holder + ") holds " + path;
    } else {
        reason_ = "cannot lock " + path + ": " + std::strerror(error);
    }
    ::close(fd_);
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
