#pragma once
// Once per save record, schedules the reminder notifications: a thank-you
// note six hours on and five reminders after one, three, five, seven and nine
// days. The record's Notified flag says the schedule has been placed, so a
// later start schedules nothing; a reset record places it afresh.
#include <cstdint>
#include <string_view>

#include "platform/engine/Component.h"

class MyNotification : public engine::Component {
public:
    struct Reminder {
        int64_t delaySeconds;
        std::string_view title;
        std::string_view text;
    };
    static const Reminder kThanks;
    static const Reminder kReminders[5];

    // Loads the save file afresh on every start, whatever the shared state says.
    void Start() override;
    void ScheduleNormal();   // the thank-you note
    void ScheduleAdvance();  // the five reminders, in order
};
