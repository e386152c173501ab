// The desktop notification plugin: its schedule in the data folder, what
// falls due while the game runs, and a damaged schedule file.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Widgets.h"
#include "platform/device/Device.h"
#include "platform/notify/NotificationToast.h"
#include "platform/notify/Notifications.h"
#include "platform/storage/DataFolder.h"
#include "support/TempFolder.h"

using platform::Notifications;

namespace {

// Each test gets its own fixture object, so the folder, the clock and the event list start anew.
// The clock and the listener lambdas both capture this fixture by pointer and read its fields
// live.
class NotificationPlugin : public ::testing::Test {
protected:
    testsupport::TempFolder data;
    // The plugin reads this field through the clock lambda, so adding seconds to it makes
    // notifications fall due without any waiting.
    int64_t now = 1'700'000'000;
    // Events are kept as "kind detail", or as the kind alone when there is no detail. Fresh does
    // not empty the list, so a test that compares the whole list clears it first.
    std::vector<std::string> events;
    int listener = -1;

    void SetUp() override { Fresh(); }
    void TearDown() override { engine::Events::RemoveListener(listener); }

    // As a new run of the game on the same data folder, at the test's clock.
    void Fresh() {
        // The reset comes before the folder, the clock and the listener are set, so that those
        // three belong to the new run and cannot be undone by it.
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        Notifications::SetClock([this] { return now; });
        listener = engine::Events::AddListener([this](std::string_view kind, std::string_view detail) {
            events.push_back(std::string(kind) + (detail.empty() ? "" : " " + std::string(detail)));
        });
    }
    // Colour and icon are fixed because just one test reads the colour back. The id of the new
    // notification is returned.
    static int Schedule(int64_t delay, std::string title, std::string text = "t") {
        return Notifications::ScheduleWithAppIcon(delay, std::move(title), std::move(text), {0, 0.6f, 1, 1}, 0);
    }
    // The order Pending gives is kept, so comparing titles checks the sorting as well as the
    // contents.
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const auto& n : Notifications::Pending()) titles.push_back(n.title);
        return titles;
    }
};

}  // namespace

TEST_F(NotificationPlugin, ScheduleIsKeptInTheDataFolderEarliestFirstAndOutlivesTheRun) {
    // Quotes and a backslash are the characters that need escaping, both in the event detail and
    // in the JSON file.
    const int a = Schedule(500, "later", "with \"quotes\" and \\");
    const int b = Schedule(100, "sooner");
    // A negative delay counts as zero: the event says 0, and the notification sorts ahead of the
    // one due in 100 seconds.
    const int c = Schedule(-5, "now");
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(events[0], "notify 500 \"later\" \"with \\\"quotes\\\" and \\\\\"");
    EXPECT_EQ(events[2], "notify 0 \"now\" \"t\"");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"now", "sooner", "later"}));

    Fresh();
    const auto pending = Notifications::Pending();
    ASSERT_EQ(pending.size(), 3u);
    // The clock has not moved between the two runs, so this shows that the file holds the absolute
    // due time and not the delay.
    EXPECT_EQ(pending[2].dueUnixSeconds, now + 500);
    EXPECT_EQ(pending[2].text, "with \"quotes\" and \\");
    EXPECT_EQ(pending[2].smallIconColor, (engine::Color{0, 0.6f, 1, 1}));
    EXPECT_FALSE(pending[2].handedOff);
    EXPECT_GT(Schedule(1, "new"), a) << "ids are not reused after a restart";

    Notifications::CancelAll();
    EXPECT_EQ(events.back(), "notify-cancel");
    // One more run has to find the schedule empty, so cancelling must have reached the file and
    // not just memory. The file itself stays, with no temporary beside it.
    Fresh();
    EXPECT_TRUE(Notifications::Pending().empty());
    EXPECT_EQ(testsupport::FolderEntries(data.Path()), std::vector<std::string>{"notifications.json"});
}

TEST_F(NotificationPlugin, WhatFallsDueWhileTheGameRunsIsShownOnceInGame) {
    Schedule(60, "first", "one");
    Schedule(120, "second", "two");
    Schedule(120, "third", "three");
    engine::Engine::LoadScene("Nowhere");  // no scene: the toast lives on its own
    platform::NotificationToast::Place();
    // Placing a second time must find the first toast and leave it as the only one.
    platform::NotificationToast::Place();
    ASSERT_EQ(engine::Engine::FindAll<platform::NotificationToast>().size(), 1u);
    auto toast = [] { return engine::Engine::Find("NotificationToast")->GetComponent<engine::Text>()->text; };
    // The three "notify" events of the scheduling go, so the comparisons below see just what is
    // shown.
    events.clear();

    // One second short of the 60 asked for, nothing shows. The next second lands exactly on the
    // due time, which already counts as due.
    now += 59;
    engine::Engine::Step();
    EXPECT_EQ(toast(), "");
    now += 1;
    engine::Engine::Step();
    EXPECT_EQ(toast(), "first: one");
    EXPECT_EQ(events, std::vector<std::string>{"notification \"first\" \"one\""});
    // Both notifications due at 120 seconds are overdue in the same step. Each still gets its own
    // event, which makes three with the first, while the toast keeps the last text.
    now += 3600;
    engine::Engine::Step();
    EXPECT_EQ(toast(), "third: three") << "the latest of those due at once";
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(Notifications::Pending().empty());
    engine::Engine::RunFrames(static_cast<int>(platform::NotificationToast::kShowSeconds * 60) + 1);
    EXPECT_EQ(toast(), "") << "shown for a few seconds";

    Fresh();
    EXPECT_TRUE(Notifications::Pending().empty()) << "a shown notification is gone for good";
}

TEST_F(NotificationPlugin, DamagedScheduleIsMovedAsideAndAFreshOneStarted) {
    const std::string path = data.File("notifications.json");
    // The cases are broken JSON, a wrong top-level type, an entry lacking its fields, a negative
    // next id, bytes that are not UTF-8, and a number out of range. The byte string is given its
    // length because it ends in a NUL.
    for (const std::string& text :
         {std::string("{not json"), std::string("[]"), std::string(R"({"nextId":1,"notifications":[{"id":1}]})"),
          std::string(R"({"nextId":-4,"notifications":[]})"), std::string("\xff\xfe\x00", 3),
          // A colour no float holds would be written back as null: a schedule the next start rejects.
          std::string(R"({"nextId":2,"notifications":[{"id":1,"due":5,"title":"t","text":"x",)"
                      R"("color":[1e300,0,0,1],"smallIcon":0}]})")}) {
        SCOPED_TRACE(text);
        testsupport::WriteText(path, text);
        Fresh();
        // The capture starts after Fresh and still has to catch the error, because the schedule is
        // read at its first use, here by Pending.
        engine::LogCapture log;
        EXPECT_TRUE(Notifications::Pending().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("was damaged"), std::string::npos);
        Schedule(10, "after");
        EXPECT_EQ(Titles(), std::vector<std::string>{"after"});
        // The file moved aside is removed, so that the next case starts with the schedule file
        // alone. The listing is taken beforehand, so removing entries does not disturb the loop.
        for (const auto& entry : testsupport::FolderEntries(data.Path()))
            if (entry != "notifications.json") std::filesystem::remove(data.Path() / entry);
    }
}

TEST_F(NotificationPlugin, EveryDamagedScheduleIsKeptAndTemporariesOfAKilledWriteAreSwept) {
    const std::string path = data.File("notifications.json");
    testsupport::WriteText(path + ".tmp-4242-1", "half a schedule");
    // The clock stands still through all three rounds, so a name built from the time alone would
    // make a later file overwrite an earlier one.
    for (const char* damaged : {"{first", "{second", "{third"}) {
        testsupport::WriteText(path, damaged);
        Fresh();
        EXPECT_TRUE(Notifications::Pending().empty());
    }
    std::vector<std::string> kept;
    for (const auto& entry : testsupport::FolderEntries(data.Path()))
        if (entry.rfind("notifications.json.damaged-", 0) == 0)
            kept.push_back(testsupport::ReadText((data.Path() / entry).string()));
    // Directory order need not be the order in which the files were moved, so the contents are
    // sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{first", "{second", "{third"})) << "moved aside in one second, none lost";
    for (const auto& entry : testsupport::FolderEntries(data.Path()))
        EXPECT_EQ(entry.find(".tmp-"), std::string::npos) << entry;
}

namespace {

// A user service manager of our own on PATH: systemd-run leaves a file per
// timer in `units`, systemctl stop takes 50 ms and then removes the timers its
// pattern matches, and notes the pattern in `stops`.
class FakeServiceManager {
public:
    // The tools are written before the environment changes, and the old values are saved before
    // they are replaced. The fake folder goes in front of PATH, so the scripts still find sleep,
    // mv and rm behind it.
    explicit FakeServiceManager(const std::filesystem::path& root) : root_(root) {
        namespace fs = std::filesystem;
        fs::create_directories(root / "bin");
        fs::create_directories(root / "units");
        fs::create_directories(root / "runtime" / "systemd");
        // A running user manager keeps its private socket at this path. Here an empty plain file
        // stands there.
        testsupport::WriteText((root / "runtime" / "systemd" / "private").string(), "");
        // The arguments go one per line into a ".part" file, which is then renamed. A rename
        // within one folder is atomic, so a reader never meets a half-written timer.
        Tool("systemd-run",
             "for a in \"$@\"; do case \"$a\" in --unit=*) u=\"${a#--unit=}\";; esac; done\n"
             "printf '%s\\n' \"$@\" > \"$ZT_FAKE_UNITS/$u.timer.part\" && mv \"$ZT_FAKE_UNITS/$u.timer.part\" "
             "\"$ZT_FAKE_UNITS/$u.timer\"\n");
        Tool("notify-send", "exit 0\n");
        // The unquoted third argument is expanded by the shell against the files in the units
        // folder. The pattern is noted after the removal, so a counted stop is one whose removals
        // are done.
        Tool("systemctl",
             "sleep 0.05\ncd \"$ZT_FAKE_UNITS\" && for f in $3; do rm -f -- \"$f\"; done\n"
             "printf '%s\\n' \"$3\" >> \"$ZT_FAKE_UNITS/../stops\"\n");
        saved_ = {Get("PATH"), Get("XDG_RUNTIME_DIR"), Get("ZT_FAKE_UNITS")};
        ::setenv("PATH", ((root / "bin").string() + ":" + saved_[0]).c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (root / "runtime").c_str(), 1);
        ::setenv("ZT_FAKE_UNITS", (root / "units").c_str(), 1);
    }
    // The names are in the order in which the constructor filled saved_. An empty saved value
    // unsets the variable, so one that was set but empty comes back unset.
    ~FakeServiceManager() {
        const char* names[] = {"PATH", "XDG_RUNTIME_DIR", "ZT_FAKE_UNITS"};
        for (int i = 0; i < 3; ++i) {
            if (saved_[i].empty()) ::unsetenv(names[i]);
            else ::setenv(names[i], saved_[i].c_str(), 1);
        }
    }

    // The timers handed over and not stopped, by unit name.
    std::vector<std::string> Timers() const {
        std::vector<std::string> names;
        // The suffix test leaves out ".timer.part" files, which are still being written.
        for (const std::string& name : testsupport::FolderEntries(root_ / "units"))
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ".timer") == 0) names.push_back(name);
        return names;
    }
    std::string Timer(const std::string& name) const { return testsupport::ReadText((root_ / "units" / name).string()); }
    int Stops() const {
        const std::string text = testsupport::ReadText((root_ / "stops").string());
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    // The fakes run detached: wait for what they leave. The bound only keeps a
    // failing run from hanging; no result depends on it.
    bool WaitFor(const std::function<bool()>& done) const {
        // 30000 waits of 2 ms bound this at about a minute. The condition is asked once more after
        // the loop, so the result tells the state at the end.
        for (int i = 0; i < 30000 && !done(); ++i) ::usleep(2000);
        return done();
    }

private:
    static std::string Get(const char* name) {
        const char* value = std::getenv(name);
        return value ? value : "";
    }
    void Tool(const std::string& name, const std::string& body) {
        const std::string path = (root_ / "bin" / name).string();
        testsupport::WriteText(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
    }
    std::filesystem::path root_;
    std::vector<std::string> saved_;
};

}  // namespace

TEST_F(NotificationPlugin, ASlowStopOfTheOldTimersNeverTakesTheNewOnes) {
    FakeServiceManager manager(data.Path() / "tools");
    platform::Device::SetSystemHandOff(true);
    for (int i = 1; i <= 6; ++i) Schedule(3600 * i, "old " + std::to_string(i));
    // All six must have arrived before the cancel. One that came after the stop would survive it
    // and look like a timer that was missed.
    ASSERT_TRUE(manager.WaitFor([&] { return manager.Timers().size() == 6; }));
    const std::vector<std::string> old = manager.Timers();

    Notifications::CancelAll();
    // These are scheduled while the fake stop is still in its 50 ms sleep. A pattern wide enough
    // to match the new names would take them too.
    for (int i = 1; i <= 6; ++i) Schedule(3600 * i, "new " + std::to_string(i));
    EXPECT_TRUE(manager.WaitFor([&] { return manager.Stops() == 1 && manager.Timers().size() == 6; }))
        << manager.Timers().size() << " timers, " << manager.Stops() << " stops";
    for (const std::string& name : manager.Timers())
        EXPECT_EQ(std::find(old.begin(), old.end(), name), old.end()) << "an old timer was not stopped: " << name;
    platform::Device::SetSystemHandOff(false);
}

TEST_F(NotificationPlugin, OneFoldersCancelNeverStopsAnothersTimers) {
    FakeServiceManager manager(data.Path() / "tools");
    platform::Device::SetSystemHandOff(true);
    Schedule(600, "mine");
    ASSERT_TRUE(manager.WaitFor([&] { return manager.Timers().size() == 1; }));
    const std::string mine = manager.Timers()[0];

    platform::DataFolder::SetOverride(data.Path() / "second");  // another folder, as for a test run beside the player's
    // Just the plugin starts over here, not the whole process state as in Fresh. The clock is
    // given again because the plugin has been reset.
    Notifications::ResetForNewProcess();
    Notifications::SetClock([this] { return now; });
    Schedule(600, "theirs");
    ASSERT_TRUE(manager.WaitFor([&] { return manager.Timers().size() == 2; }));
    Notifications::CancelAll();
    ASSERT_TRUE(manager.WaitFor([&] { return manager.Stops() == 1; }));
    // Both schedules began empty, so ids alone might be equal. The stop pattern has to tell the
    // two folders apart.
    EXPECT_EQ(manager.Timers(), std::vector<std::string>{mine});
    platform::Device::SetSystemHandOff(false);
}

TEST_F(NotificationPlugin, ANulInATextNeverCutsItShort) {
    FakeServiceManager manager(data.Path() / "tools");
    platform::Device::SetSystemHandOff(true);
    // The explicit lengths carry the NUL along: 6 + 1 + 5 = 12 here, and 2 + 1 + 3 = 6 for the
    // title.
    const std::string text("before\0after", 12);
    Schedule(600, std::string("ti\0tle", 6), text);
    ASSERT_TRUE(manager.WaitFor([&] { return manager.Timers().size() == 1; }));
    const std::string handed = manager.Timer(manager.Timers()[0]);
    // A process argument ends at its first NUL, so each NUL is handed over as U+FFFD, three bytes
    // in UTF-8. The literal is split before "after" because its first letters would be read as
    // more hex digits.
    EXPECT_NE(handed.find("\nti\xEF\xBF\xBDtle\nbefore\xEF\xBF\xBD" "after\n"), std::string::npos) << handed;
    platform::Device::SetSystemHandOff(false);
    Fresh();
    ASSERT_EQ(Notifications::Pending().size(), 1u);
    EXPECT_EQ(Notifications::Pending()[0].text, text) << "the schedule keeps the text as it was given";
}

TEST_F(NotificationPlugin, IdsNearTheLargestNeverMakeAFileTheGameRejects) {
    const std::string path = data.File("notifications.json");
    const int largest = std::numeric_limits<int>::max();
    testsupport::WriteText(path, "{\"nextId\": " + std::to_string(largest - 1) +
                                     ", \"notifications\": [{\"id\": 1, \"due\": " + std::to_string(now + 50) +
                                     ", \"title\": \"kept\", \"text\": \"t\", \"color\": [0, 0, 0, 1], \"smallIcon\": 0}]}");
    Fresh();
    engine::LogCapture log;
    std::vector<int> ids;
    for (int i = 0; i < 3; ++i) ids.push_back(Schedule(100 + i, "n" + std::to_string(i)));
    // The first id is the stored next one. Counting then restarts at 1, which "kept" holds, so 2
    // and 3 follow and 4 is written as the next.
    EXPECT_EQ(ids, (std::vector<int>{largest - 1, 2, 3})) << "wrapped round, past the id in use";
    // The text is saved now because the later Schedule and CancelAll rewrite the file. It is
    // checked at the end.
    const std::string written = testsupport::ReadText(path);

    Fresh();
    const auto pending = Notifications::Pending();
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    ASSERT_EQ(pending.size(), 4u);
    std::vector<int> read;
    for (const auto& n : pending) read.push_back(n.id);
    // The order is by due time, 50, 100, 101 and 102 seconds from now, and not by id.
    EXPECT_EQ(read, (std::vector<int>{1, largest - 1, 2, 3}));
    Schedule(200, "after");
    Notifications::CancelAll();
    Fresh();
    EXPECT_TRUE(Notifications::Pending().empty());
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_NE(written.find("\"nextId\": 4"), std::string::npos) << written;
}

TEST_F(NotificationPlugin, AScheduleThatIsOnlyUnreadableIsSaidSoAndLeftAlone) {
    const std::string path = data.File("notifications.json");
    const std::string schedule = "{\"nextId\": 3, \"notifications\": []}";
    testsupport::WriteText(path, schedule);
    ::chmod(path.c_str(), 0);
    ::chmod(data.Path().c_str(), 0777);  // a move aside would be allowed
    // Root reads any file: the check runs as another user in a child process.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Mode 0 does not stop root, so the child becomes an unprivileged user first. It exits
        // with 2 if that fails, 1 if a check fails and 0 if all is well.
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
        // The child starts the plugin over, so it has to open the file under its new user.
        Fresh();
        engine::LogCapture log;
        const bool empty = Notifications::Pending().empty();
        Schedule(10, "this run only");
        const bool said = log.Lines().size() == 1 && log.Lines()[0].level == engine::LogLevel::Error &&
                          log.Lines()[0].text.find("cannot be read") != std::string::npos &&
                          log.Lines()[0].text.find("damaged") == std::string::npos;
        ::_exit(empty && said && Titles() == std::vector<std::string>{"this run only"} ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status of its own, so it is ruled out before the
    // status is read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    ::chmod(path.c_str(), 0644);
    // The child's own notification lived in memory only: the file still holds the same text, and
    // nothing was put beside it.
    EXPECT_EQ(testsupport::ReadText(path), schedule);
    EXPECT_EQ(testsupport::FolderEntries(data.Path()), std::vector<std::string>{"notifications.json"});
}
