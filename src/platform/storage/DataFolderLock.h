#pragma once
// One running game per data folder: two copies would each keep their own
// record and preferences in memory and undo each other's progress. The lock is
// an advisory lock on the folder itself (its own descriptor), held until
// destruction: nothing inside the folder can be deleted, replaced or made
// unreadable to let a second game in, and the operating system drops it when
// the process dies, however it dies. "zombietown.lock" in the folder only
// carries the holder's process id, for the message a second game prints.
#include <filesystem>
#include <string>

namespace platform {

class DataFolderLock {
public:
    enum class State {
        Held,        // ours for the run
        InUse,       // another process holds it
        Unavailable  // the folder cannot be opened or locked; reason() says why
    };

    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    State state() const { return state_; }
    // Why it is not Held: the holder's process id when known, or the system's reason.
    const std::string& reason() const { return reason_; }

    static constexpr const char* kHolderFileName = "zombietown.lock";

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string reason_;
};

}  // namespace platform
