#pragma once
// The local-notification plugin: schedule a notification that shows the
// application's icon, cancel every one scheduled earlier.
//
// Desktop: the schedule lives in "notifications.json" in the data folder,
// written crash-safe on every change, so it outlives the run. A notification
// that falls due while the game runs is shown in-game (the toast object
// "NotificationToast", and the platform event "notification"); with the
// system hand-off on (Device::SetSystemHandOff) and a user service manager
// present, each one is also given to the system, so it appears while the game
// is closed. Every schedule is told as the platform event
// `notify DELAY "TITLE" "TEXT"`, a cancel as `notify-cancel`.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {

inline constexpr std::string_view kAppIcon = "zombietown";  // the application's own icon

struct LocalNotification {
    int id = 0;
    int64_t dueUnixSeconds = 0;
    std::string title;
    std::string text;
    engine::Color smallIconColor;
    int smallIconKind = 0;  // 0: a bell
    bool handedOff = false;  // given to the system, which shows it itself
};

class Notifications {
public:
    // Returns the new notification's id. A negative delay counts as 0.
    static int ScheduleWithAppIcon(int64_t delaySeconds, std::string title, std::string text,
                                   engine::Color smallIconColor, int smallIconKind);
    static void CancelAll();
    static void ResetForNewProcess();  // back to a fresh process's state (the file is read again)

    // The schedule as it stands, earliest first.
    static std::vector<LocalNotification> Pending();

    // Drops every notification that is due and returns those the game shows
    // itself (each told as the event `notification "TITLE" "TEXT"`); the ones
    // handed to the system are dropped silently. The toast calls it every frame.
    static std::vector<LocalNotification> TakeDue();

    // Unix seconds now. By default the wall clock when the process state was
    // made plus the engine's real time since, so a headless run's `wait` brings
    // notifications due exactly as the minutes of a played game would.
    static void SetClock(std::function<int64_t()> unixSecondsNow);
    static int64_t Now();
};

// Text as the console's "quoted text": quotes and backslashes escaped.
std::string QuoteForEvent(std::string_view text);

}  // namespace platform
