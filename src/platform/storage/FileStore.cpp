#include "platform/storage/FileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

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

std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr const char* kTempMark = ".tmp-";

// A process id comes back after a reboot or a wrap, so it is only a hint; the
// random part is what keeps a temporary left by a killed run from ever being
// this run's name. O_EXCL below catches the rest, and the caller retries.
std::string TempNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    static const unsigned long long runId = [] {
        std::random_device entropy;
        auto clock = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
        return (static_cast<unsigned long long>(entropy()) << 32 ^ entropy()) ^ clock;
    }();
    char run[17];
    std::snprintf(run, sizeof run, "%016llx", runId);
    return path + kTempMark + std::to_string(::getpid()) + "-" + run + "-" + std::to_string(counter++);
}

}  // namespace

ReadResult ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK: a FIFO planted at the path must not hang the game on open.
    // O_NOFOLLOW: a link is not our file, whatever it points at; the next save
    // would replace the link with a file, so it is reported and left alone.
    int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    if (raw < 0) {
        int error = errno;
        result.status = (error == ENOENT || error == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
        result.reason = error == ELOOP ? "is a symbolic link, not a file" : ErrnoText(error);
        result.error = error;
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
    std::string temp = TempNameFor(path);
    int raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    for (int attempt = 1; raw < 0 && errno == EEXIST && attempt < 16; ++attempt) {
        temp = TempNameFor(path);
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    }
    Fd fd(raw);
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

int RemoveStaleTemporaries(const std::string& path) {
    const std::string prefix = NameOf(path) + kTempMark;
    const std::string folder = FolderOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
        const std::string stale = folder + "/" + entry->d_name;
        struct stat info {};
        // A folder of that name is not a temporary of ours; leave it.
        if (::lstat(stale.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::unlink(stale.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string FreeDamagedName(const std::string& path, const std::vector<std::string>& suffixes) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    auto taken = [&](const std::string& name) {
        if (Exists(name)) return true;
        for (const std::string& suffix : suffixes)
            if (Exists(name + suffix)) return true;
        return false;
    };
    std::string name = base;
    for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

FileResult Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return {true, {}};
    return {false, ErrnoText(errno)};
}

FileResult Delete(const std::string& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return {true, {}};
    return {false, ErrnoText(errno)};
}

}  // namespace platform
