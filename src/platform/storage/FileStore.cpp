#include "platform/storage/FileStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// Closes on every path out, including the early returns of a failed write.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Close() {
        int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Unique per process and call, so two writers (or a stale temporary left by a
// crash) never share a name; O_EXCL below guards the rest.
std::string TempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: a FIFO planted at the path must not hang the game on open.
    int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (raw < 0) {
        int error = errno;
        result.status = (error == ENOENT || error == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.reason = ErrnoText(error);
        return result;
    }
    Fd fd(raw);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        result.status = ReadStatus::Unreadable;
        result.reason = ErrnoText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::Unreadable;
        result.reason = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return result;
    }
    if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        result.reason = "larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    // The size can change under us; read until end of file, but never past the limit.
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            result.reason = ErrnoText(errno);
            return result;
        }
        if (n == 0) break;
        if (text.size() + static_cast<std::size_t>(n) > maxBytes) {
            result.status = ReadStatus::TooLarge;
            result.reason = "larger than " + std::to_string(maxBytes) + " bytes";
            return result;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = ReadStatus::Ok;
    result.text = std::move(text);
    return result;
}

FileResult WriteFileAtomic(const std::string& path, std::string_view text) {
    const std::string temp = TempNameFor(path);
    Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644));
    if (fd.get() < 0) return {false, "cannot create " + temp + ": " + ErrnoText(errno)};

    auto fail = [&](const char* step) {
        FileResult result{false, std::string(step) + ": " + ErrnoText(errno)};
        ::unlink(temp.c_str());
        return result;
    };
    // The data must be on disk before the rename makes it the file, or a power
    // cut could leave a renamed but empty file in place of the old one.
    if (!WriteAll(fd.get(), text)) return fail("write");
    if (::fsync(fd.get()) != 0) return fail("fsync");
    if (fd.Close() != 0) return fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");

    // The rename itself is durable only once the folder's entry is flushed. The
    // new file is already in place, so a failure here cannot be undone: report it.
    const std::string folder = FolderOf(path);
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return {false, "written, but cannot open folder " + folder + " to flush it: " + ErrnoText(errno)};
    // Some file systems cannot fsync a folder at all; there is nothing more to do there.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return {false, "written, but flushing folder " + folder + " failed: " + ErrnoText(errno)};
    return {true, {}};
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

FileResult Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {true, {}};
    return {false, ErrnoText(errno)};
}

}  // namespace platform
