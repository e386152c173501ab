/*
 * Takes an exclusive lock on the data folder in the constructor, without waiting, and gives it up
 * in the destructor. The winner then writes its process id to the holder file; a loser reads that
 * file only to word its reason. The lock alone decides the state, so a missing or stale holder
 * file changes nothing but the message.
 */
#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/FileStore.h"

namespace platform {
namespace {

// Only a hint, so any failure is silent. The file is ours only when it is a
// regular file with no other name: a link or a hard link planted here must not
// have someone else's file emptied.
void WriteHolder(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
    if (fd < 0) return;
    struct stat info {};
    // The file is emptied only after these checks on the open descriptor, which is why open() is
    // not given O_TRUNC.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && ::ftruncate(fd, 0) == 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    ::close(fd);
}

std::string ReadHolder(const std::string& path) {
    ReadResult read = ReadWholeFile(path, 64);
    std::string holder = read.status == ReadStatus::Ok ? read.text : std::string();
    // Keeps the leading digits: "4321\n" becomes "4321", and text starting with anything else
    // becomes empty.
    if (auto end = holder.find_first_not_of("0123456789"); end != std::string::npos) holder.resize(end);
    return holder;
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    const std::string name = folder.string();
    const std::string holderPath = (folder / kHolderFileName).string();
    fd_ = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) {
        reason_ = "cannot open " + name + ": " + std::strerror(errno);
        return;
    }
    int rc;
    while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc == 0) {
        state_ = State::Held;
        WriteHolder(holderPath);
        return;
    }
    // Saved at once, since the calls below may overwrite errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
        state_ = State::InUse;
        const std::string holder = ReadHolder(holderPath);
        reason_ = holder.empty() ? "another running game holds it"
                                 : "another running game (process " + holder + ") holds it";
    } else {
        reason_ = "cannot lock " + name + ": " + std::strerror(error);
    }
    ::close(fd_);
    // Keeps the destructor from closing this number again after it may have been reused.
    fd_ = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
