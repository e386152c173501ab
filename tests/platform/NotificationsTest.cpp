// The desktop notification plugin: its schedule in the data folder, what
// falls due while the game runs, and a damaged schedule file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Widgets.h"
#include "platform/notify/NotificationToast.h"
#include "platform/notify/Notifications.h"
#include "platform/storage/DataFolder.h"
#include "support/TempFolder.h"

using platform::Notifications;

namespace {

class NotificationPlugin : public ::testing::Test {
protected:
    testsupport::TempFolder data;
    int64_t now = 1'700'000'000;
    std::vector<std::string> events;
    int listener = -1;

    void SetUp() override { Fresh(); }
    void TearDown() override { engine::Events::RemoveListener(listener); }

    // As a new run of the game on the same data folder, at the test's clock.
    void Fresh() {
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        Notifications::SetClock([this] { return now; });
        listener = engine::Events::AddListener([this](std::string_view kind, std::string_view detail) {
            events.push_back(std::string(kind) + (detail.empty() ? "" : " " + std::string(detail)));
        });
    }
    static int Schedule(int64_t delay, std::string title, std::string text = "t") {
        return Notifications::ScheduleWithAppIcon(delay, std::move(title), std::move(text), {0, 0.6f, 1, 1}, 0);
    }
    static std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const auto& n : Notifications::Pending()) titles.push_back(n.title);
        return titles;
    }
};

}  // namespace

TEST_F(NotificationPlugin, ScheduleIsKeptInTheDataFolderEarliestFirstAndOutlivesTheRun) {
    const int a = Schedule(500, "later", "with \"quotes\" and \\");
    const int b = Schedule(100, "sooner");
    const int c = Schedule(-5, "now");
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_EQ(events[0], "notify 500 \"later\" \"with \\\"quotes\\\" and \\\\\"");
    EXPECT_EQ(events[2], "notify 0 \"now\" \"t\"");
    EXPECT_EQ(Titles(), (std::vector<std::string>{"now", "sooner", "later"}));

    Fresh();
    const auto pending = Notifications::Pending();
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_EQ(pending[2].dueUnixSeconds, now + 500);
    EXPECT_EQ(pending[2].text, "with \"quotes\" and \\");
    EXPECT_EQ(pending[2].smallIconColor, (engine::Color{0, 0.6f, 1, 1}));
    EXPECT_FALSE(pending[2].handedOff);
    EXPECT_GT(Schedule(1, "new"), a) << "ids are not reused after a restart";

    Notifications::CancelAll();
    EXPECT_EQ(events.back(), "notify-cancel");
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
    platform::NotificationToast::Place();
    ASSERT_EQ(engine::Engine::FindAll<platform::NotificationToast>().size(), 1u);
    auto toast = [] { return engine::Engine::Find("NotificationToast")->GetComponent<engine::Text>()->text; };
    events.clear();

    now += 59;
    engine::Engine::Step();
    EXPECT_EQ(toast(), "");
    now += 1;
    engine::Engine::Step();
    EXPECT_EQ(toast(), "first: one");
    EXPECT_EQ(events, std::vector<std::string>{"notification \"first\" \"one\""});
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
    for (const std::string& text :
         {std::string("{not json"), std::string("[]"), std::string(R"({"nextId":1,"notifications":[{"id":1}]})"),
          std::string(R"({"nextId":-4,"notifications":[]})"), std::string("\xff\xfe\x00", 3),
          // A colour no float holds would be written back as null: a schedule the next start rejects.
          std::string(R"({"nextId":2,"notifications":[{"id":1,"due":5,"title":"t","text":"x",)"
                      R"("color":[1e300,0,0,1],"smallIcon":0}]})")}) {
        SCOPED_TRACE(text);
        testsupport::WriteText(path, text);
        Fresh();
        engine::LogCapture log;
        EXPECT_TRUE(Notifications::Pending().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
        EXPECT_NE(log.Lines()[0].text.find("was damaged"), std::string::npos);
        Schedule(10, "after");
        EXPECT_EQ(Titles(), std::vector<std::string>{"after"});
        for (const auto& entry : testsupport::FolderEntries(data.Path()))
            if (entry != "notifications.json") std::filesystem::remove(data.Path() / entry);
    }
}

TEST_F(NotificationPlugin, EveryDamagedScheduleIsKeptAndTemporariesOfAKilledWriteAreSwept) {
    const std::string path = data.File("notifications.json");
    testsupport::WriteText(path + ".tmp-4242-1", "half a schedule");
    for (const char* damaged : {"{first", "{second", "{third"}) {
        testsupport::WriteText(path, damaged);
        Fresh();
        EXPECT_TRUE(Notifications::Pending().empty());
    }
    std::vector<std::string> kept;
    for (const auto& entry : testsupport::FolderEntries(data.Path()))
        if (entry.rfind("notifications.json.damaged-", 0) == 0)
            kept.push_back(testsupport::ReadText((data.Path() / entry).string()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"{first", "{second", "{third"})) << "moved aside in one second, none lost";
    for (const auto& entry : testsupport::FolderEntries(data.Path()))
        EXPECT_EQ(entry.find(".tmp-"), std::string::npos) << entry;
}
