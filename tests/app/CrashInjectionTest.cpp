// The game killed with SIGKILL at random moments while it wins levels (each
// win writes the save) and stores preferences. After every kill the folder is
// inspected as the next start would find it: the save is a whole, sealed
// record that never went backwards, every preference the game had confirmed
// before the kill reads back, and no temporary file outlives the next start.
// A purchase is also killed at each of its writes in turn, one by one.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Console.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/SqlitePreferenceStore.h"
#include "support/ConsoleTranscript.h"
#include "support/GameProcess.h"
#include "support/SaveRecordCheck.h"
#include "support/TempFolder.h"
#include "support/TestData.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kProbeKey = "CrashProbe";
constexpr int kLastLevel = 20;
// The test runs as eight cases; 1000 kills in all. The work is fixed, whatever
// the machine's speed: the kills fall within a measured whole run, and CTest's
// limit for these cases is only a guard against a game that never ends.
constexpr int kKillsPerCase = 125;
constexpr int kReportEvery = 25;  // runs between two progress lines
// The kills of a case take about kKillsPerCase whole runs at most; a case that
// takes this many times that is stuck, on a slow machine as on a fast one.
constexpr int kStuckAfterRuns = 10 * kKillsPerCase;

// Ends a stuck case with the step it was in on standard error, at a limit set
// from the measured whole run, so a slow or loaded machine gets a longer one.
class Watchdog {
public:
    explicit Watchdog(int share) : share_(share) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }
    // What the case does now; every few steps also said on standard error (unbuffered), so
    // CTest's own limit, should it come first, shows it too.
    void Step(std::string step, bool say) {
        if (say) std::fprintf(stderr, "crash-injection case %d: %s\n", share_, step.c_str());
        std::lock_guard lock(mutex_);
        step_ = std::move(step);
    }
    void Arm(std::chrono::microseconds limit) {
        thread_ = std::thread([this, limit] {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, limit, [this] { return done_; })) return;
            std::fprintf(stderr,
                         "crash-injection case %d: TIMED OUT after %lld s (%d whole runs as measured here) while: %s\n",
                         share_, static_cast<long long>(limit.count() / 1000000), kStuckAfterRuns, step_.c_str());
            std::fflush(stdout);
            std::_Exit(1);
        });
    }

private:
    const int share_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string step_;
    bool done_ = false;
    std::thread thread_;
};

// Wins the levels from `level` on and sets the probe to fresh values between
// them, asking for each value back so the game confirms it was stored.
std::string WinningScript(int level, int64_t& probe) {
    std::string script;
    for (int l = level; l <= kLastLevel; ++l) {
        script += "set GameManager.CurrentLevel " + std::to_string(l) + "\nload GamePlay\nframes 1\n";
        for (int task = 0; task < l + 2; ++task) script += "call GameManager.TaskComplete\n";
        for (int i = 0; i < 3; ++i) {
            ++probe;
            script += "setpref " + std::string(kProbeKey) + " " + std::to_string(probe) + "\npref " + kProbeKey + "\n";
        }
        script += "setpref coins " + std::to_string(probe) + "\nwait 0.05\n";
    }
    return script;
}

// The last probe value the game confirmed in this output (0 when none).
int64_t LastConfirmed(const std::string& output) {
    int64_t last = 0;
    size_t at = 0;
    while ((at = output.find("\n= ", at)) != std::string::npos) {
        at += 3;
        last = std::stoll(output.substr(at, output.find('\n', at) - at));
    }
    return last;
}

int SavedLevel(const fs::path& folder) {
    const fs::path save = folder / "SavedGame.json";
    if (!fs::exists(save)) return 0;
    const std::string text = testsupport::ReadText(save.string());
    EXPECT_TRUE(testsupport::IsSealedRecord(text));
    auto record = nlohmann::json::parse(text, nullptr, false);
    return record.is_object() && record["Level2"].is_number_integer() ? record["Level2"].get<int>() : -1;
}

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos) names.push_back(name);
    }
    return names;
}

class CrashInjection : public ::testing::TestWithParam<int> {};

TEST_P(CrashInjection, EveryKillLeavesTheOldOrTheNewFilesAndEveryConfirmedPreference) {
    testsupport::TempFolder dir;
    const fs::path folder = dir.Path() / "data";
    const fs::path script = dir.Path() / "script.txt";
    fs::create_directories(folder);
    std::mt19937 random(static_cast<uint32_t>(GetParam()));
    Watchdog watchdog(GetParam());

    // How long a whole run takes on this build: kills fall anywhere in it.
    watchdog.Step("measuring a whole run (levels 1 to " + std::to_string(kLastLevel) + ")", true);
    int64_t probe = 0;
    testsupport::WriteText(script.string(), WinningScript(1, probe));
    const auto started = Clock::now();
    testsupport::RunGame(folder, script, std::chrono::microseconds(-1));
    const auto fullRun = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    fs::remove_all(folder);
    fs::create_directories(folder);
    probe = 0;

    watchdog.Step("a whole run takes " + std::to_string(fullRun.count() / 1000) + " ms; killing " +
                      std::to_string(kKillsPerCase) + " runs within it",
                  true);
    watchdog.Arm(fullRun * kStuckAfterRuns);
    int kills = 0, filesChecked = 0, level = 0;
    int64_t confirmed = 0;
    for (int attempt = 0; kills < kKillsPerCase && attempt < 4 * kKillsPerCase; ++attempt) {
        watchdog.Step("run " + std::to_string(attempt + 1) + " from level " + std::to_string(std::max(level, 1)) + ", " +
                          std::to_string(kills) + " kills so far",
                      attempt % kReportEvery == 0);
        if (level >= kLastLevel) {  // all won: start a new player so saves keep coming
            fs::remove_all(folder);
            fs::create_directories(folder);
            level = 0;
            confirmed = 0;
        }
        testsupport::WriteText(script.string(), WinningScript(std::max(level, 1), probe));
        std::uniform_int_distribution<int64_t> when(0, fullRun.count());
        const testsupport::GameRun run = testsupport::RunGame(folder, script, std::chrono::microseconds(when(random)));
        kills += run.killed;
        confirmed = std::max(confirmed, LastConfirmed(run.output));

        const int saved = SavedLevel(folder);
        ASSERT_GE(saved, level) << "the save went back after kill " << kills;
        level = std::max(level, saved);
        filesChecked += fs::exists(folder / "SavedGame.json");
        if (fs::exists(folder / "prefs.sqlite3")) {
            platform::SqlitePreferenceStore prefs(folder);
            ASSERT_GE(prefs.GetInt(kProbeKey, 0), confirmed) << "a confirmed preference was lost at kill " << kills;
            ASSERT_LE(prefs.GetInt(kProbeKey, 0), probe);
            ++filesChecked;
        } else {
            ASSERT_EQ(confirmed, 0) << "the preferences vanished after kill " << kills;
        }
    }
    std::printf("kills %d, files checked %d, level %d, confirmed %lld, probe %lld, full run %lld us\n", kills, filesChecked, level, (long long)confirmed, (long long)probe, (long long)fullRun.count());
    EXPECT_EQ(kills, kKillsPerCase);
    EXPECT_GT(filesChecked, kKillsPerCase);

    // A clean start sweeps whatever temporary a kill left.
    watchdog.Step("a clean start after the last kill", true);
    testsupport::WriteText(script.string(), "frames 1\n");
    testsupport::RunGame(folder, script, std::chrono::microseconds(-1));
    EXPECT_EQ(Temporaries(folder), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EightShares, CrashInjection, ::testing::Range(1, 9));

// Every call by which SQLite changes the disk (a write, a truncate, a flush, a
// delete) is a cut point. Armed, the process is killed right before the
// cut-th one, as a kill between two system calls would find it.
namespace cut {

int armedAt = 0;  // 0: not armed
int seen = 0;
sqlite3_vfs* real = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;

void Point() {
    if (armedAt > 0 && ++seen == armedAt) ::raise(SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file* inner;
};
sqlite3_file* In(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

int Close(sqlite3_file* f) { return In(f)->pMethods ? In(f)->pMethods->xClose(In(f)) : SQLITE_OK; }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return In(f)->pMethods->xRead(In(f), b, n, at); }
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
    Point();
    return In(f)->pMethods->xWrite(In(f), b, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Point();
    return In(f)->pMethods->xTruncate(In(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Point();
    return In(f)->pMethods->xSync(In(f), flags);
}
int Size(sqlite3_file* f, sqlite3_int64* size) { return In(f)->pMethods->xFileSize(In(f), size); }
int Lock(sqlite3_file* f, int level) { return In(f)->pMethods->xLock(In(f), level); }
int Unlock(sqlite3_file* f, int level) { return In(f)->pMethods->xUnlock(In(f), level); }
int CheckLock(sqlite3_file* f, int* out) { return In(f)->pMethods->xCheckReservedLock(In(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return In(f)->pMethods->xFileControl(In(f), op, arg); }
int SectorSize(sqlite3_file* f) { return In(f)->pMethods->xSectorSize(In(f)); }
int Device(sqlite3_file* f) { return In(f)->pMethods->xDeviceCharacteristics(In(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return In(f)->pMethods->xShmMap(In(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return In(f)->pMethods->xShmLock(In(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { In(f)->pMethods->xShmBarrier(In(f)); }
int ShmUnmap(sqlite3_file* f, int drop) { return In(f)->pMethods->xShmUnmap(In(f), drop); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return In(f)->pMethods->xFetch(In(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return In(f)->pMethods->xUnfetch(In(f), at, p); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    file->base.pMethods = file->inner->pMethods ? &methods : nullptr;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    Point();
    return real->xDelete(real, name, syncDir);
}

// Installed as the default in the process that is to be killed, and only there.
void Install() {
    real = sqlite3_vfs_find(nullptr);
    shim = *real;
    shim.zName = "cut-points";
    shim.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    shim.xOpen = Open;
    shim.xDelete = Delete;
    methods = {3,     Close,      Read,       Write,      Truncate, Sync,  Size,    Lock,    Unlock,
               CheckLock, Control, SectorSize, Device, ShmMap, ShmLock, ShmBarrier, ShmUnmap, Fetch, Unfetch};
    sqlite3_vfs_register(&shim, 1);
}

}  // namespace cut

// The shop in a process of its own: with `cutAt` 0 it only opens (the first
// start makes the save and the starting balance), else it buys gun 1 with the
// cut points armed. Returns the status waitpid gave.
int RunShop(const fs::path& folder, int cutAt) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        cut::Install();
        std::ostringstream out;
        {
            app::Console console(testsupport::RunOptions(folder.string(), "PlayerSelection", 3), out);
            console.Execute("frames 1");
            if (cutAt > 0) {
                console.Execute("call PlayerSelection.GunNumer1");
                cut::armedAt = cutAt;
                console.Execute("call PlayerSelection.Buy");
            }
            platform::Preferences::Use(nullptr);  // the close writes too
        }
        ::_exit(out.str().find("log error") == std::string::npos ? 0 : 1);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(CrashInjectionPurchase, AKillAtEveryWriteOfAPurchaseLeavesTheGunAndItsPriceOrNeither) {
    testsupport::TempFolder dir;
    const fs::path folder = dir.Path() / "data";
    constexpr int kStart = 1000, kPrice = 500;  // gun 1's price
    int killed = 0, bought = 0, untouched = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE("killed at cut point " + std::to_string(at));
        fs::remove_all(folder);
        fs::create_directories(folder);
        ASSERT_EQ(RunShop(folder, 0), 0);
        platform::SqlitePreferenceStore(folder).SetInt("coins", kStart);

        const int status = RunShop(folder, at);
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        ASSERT_TRUE(wasKilled || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "status " << status;

        platform::SqlitePreferenceStore after(folder);
        const bool gun = after.GetInt("Gun1") == 1;
        const int coins = after.GetInt("coins");
        EXPECT_EQ(coins, gun ? kStart - kPrice : kStart) << "the gun and its price went apart";
        (gun ? bought : untouched) += 1;
        if (!wasKilled) {
            EXPECT_TRUE(gun) << "a purchase that ran to the end is stored";
            break;
        }
        ++killed;
        ASSERT_LT(at, 1000) << "the purchase never ran to its end";
    }
    std::printf("cut points %d: %d left the purchase undone, %d left it whole\n", killed, untouched, bought);
    EXPECT_GT(untouched, 0);
    EXPECT_GT(bought, 1) << "the last run and at least one kill after the commit";
}

}  // namespace
