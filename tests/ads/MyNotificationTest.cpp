// The reminder notifications, placed once per save record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/MyNotification.h"
#include "menus/MenuFixture.h"
#include "platform/notify/Notifications.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

using namespace menutest;

namespace {

// The quotes are part of the event text. Order counts as well, because the first test compares
// this list, with the cancel line put in front, against the recorded events as a whole.
const std::vector<std::string> kSchedule = {
    "notify 21600 \"Thanks for Downloading\" \"Keep supporting us. Click Here to Play\"",
    "notify 86400 \"Zombie are in the Town\" \",Go Kill them\"",
    "notify 259200 \"Zombie are in the Town\" \",Go Kill them\"",
    "notify 432000 \"Zombie are in the Town\" \",Go Kill them\"",
    "notify 604800 \"Zombie are in the Town\" \",Go Kill them\"",
    "notify 777600 \"Zombie are in the Town\" \",Go Kill them\"",
};

class Reminders : public MenuTest {
protected:
    // The prefix test also takes in `notify-cancel`, so one full placement gives seven lines: the
    // cancel and the six of kSchedule.
    std::vector<std::string> Placed() const {
        std::vector<std::string> placed;
        for (const auto& e : events)
            if (e.rfind("notify", 0) == 0) placed.push_back(e);
        return placed;
    }
    // Clearing the events before the scene opens makes Placed() answer for this start alone,
    // however often a test calls Start().
    void Start() {
        events.clear();
        Open([] { Engine::CreateObject("MyNotification")->AddComponent<MyNotification>(); });
    }
};

}  // namespace

TEST_F(Reminders, FirstStartPlacesSixLaterStartsNoneAndAResetRecordAllSixAgain) {
    Start();
    // The cancel has to come first; after the six it would wipe the schedule just placed.
    std::vector<std::string> first = {"notify-cancel"};
    first.insert(first.end(), kSchedule.begin(), kSchedule.end());
    EXPECT_EQ(Placed(), first);
    const auto pending = platform::Notifications::Pending();
    ASSERT_EQ(pending.size(), 6u);
    for (const auto& n : pending) {
        EXPECT_EQ(n.smallIconColor, (engine::Color{0.0f, 0.6f, 1.0f, 1.0f}));
        EXPECT_EQ(n.smallIconKind, 0);
    }
    EXPECT_NE(testsupport::ReadText(data.File("SavedGame.json")).find("\"Notified\": true"), std::string::npos);

    Start();
    EXPECT_TRUE(Placed().empty()) << "nothing cancelled, nothing scheduled";
    EXPECT_EQ(platform::Notifications::Pending().size(), 6u);

    // The main menu's reset: a new default file.
    SaveData::Instance.reset();
    SaveLoad::DeleteProgress();
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    Start();
    EXPECT_EQ(Placed(), first);
    // Without the cancel the second placement would leave 12 pending, six old and six new.
    EXPECT_EQ(platform::Notifications::Pending().size(), 6u) << "the old schedule was cancelled";
}

TEST_F(Reminders, TheFileIsReadAfreshOnEveryStart) {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();  // a new file, Notified false
    SaveData::Instance->Notified = true;  // in memory only
    SaveData::Instance->Level2 = 5;
    // The unsaved changes must lose to the file: Notified is read as false, so one cancel and six
    // notifications follow, and Level2 falls from 5 back to 1. Notified is true again at the end
    // because placing sets it.
    Start();
    EXPECT_EQ(Placed().size(), 7u);
    EXPECT_EQ(SaveData::Instance->Level2, 1);
    EXPECT_TRUE(SaveData::Instance->Notified);
}
