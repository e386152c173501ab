/*
 * Loads the save record and, if its flag is unset, replaces the pending notifications with a fixed
 * set. Start has to load before it tests the flag, and it saves the flag only after scheduling.
 */
#include "ads/MyNotification.h"

#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/notify/Notifications.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace {

constexpr engine::Color kSmallIconColor{0.0f, 0.6f, 1.0f, 1.0f};
constexpr int kBellIcon = 0;

// The returned id is dropped, so these reminders can't be cancelled one by one later.
void Schedule(const MyNotification::Reminder& r) {
    platform::Notifications::ScheduleWithAppIcon(r.delaySeconds, std::string(r.title), std::string(r.text),
                                                 kSmallIconColor, kBellIcon);
}

}  // namespace

const MyNotification::Reminder MyNotification::kThanks = {21600, "Thanks for Downloading",
                                                          "Keep supporting us. Click Here to Play"};
// Each delay counts from the moment of scheduling, not from the reminder before: 259200 / 86400 =
// 3 days.
const MyNotification::Reminder MyNotification::kReminders[5] = {
    {86400, "Zombie are in the Town", ",Go Kill them"},
    {259200, "Zombie are in the Town", ",Go Kill them"},
    {432000, "Zombie are in the Town", ",Go Kill them"},
    {604800, "Zombie are in the Town", ",Go Kill them"},
    {777600, "Zombie are in the Town", ",Go Kill them"},
};

void MyNotification::Start() {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    if (SaveData::Instance->Notified) return;
    // Clears leftovers from an earlier record or an unsaved run, which would otherwise appear
    // twice.
    platform::Notifications::CancelAll();
    ScheduleNormal();
    ScheduleAdvance();
    SaveData::Instance->Notified = true;
    SaveLoad::SaveProgress();
}

void MyNotification::ScheduleNormal() { Schedule(kThanks); }

void MyNotification::ScheduleAdvance() {
    for (const Reminder& r : kReminders) Schedule(r);
}
