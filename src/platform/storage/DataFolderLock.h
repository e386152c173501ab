#pragma once
// One running game per data folder: two copies would each keep their own
// record and preferences in memory and undo each other's progress. The lock is
// an advisory lock on "zombietown.lock" in the folder, held until destruction;
// the operating system drops it when the process dies, however it dies.
#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
public:
    enum class State {
        Held,     // ours for the run
        InUse,    // another process holds it
        Unlocked  // the folder refuses a lock file (read-only); nothing can be written there either
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Why it is not Held: the holder's process id when known, or the system's reason.
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;
    State state_ = State::Unlocked;
    std::string reason_;
};

}  // namespace platform
