#pragma once
// Shows a local notification that falls due while the game runs: the text
// widget on the object "NotificationToast" reads "TITLE: TEXT" for a few
// seconds of real time. The object survives scene loads.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Widgets.h"

namespace platform {

class NotificationToast : public engine::Component {
public:
    static constexpr double kShowSeconds = 5.0;

    // Puts the toast into the running game; a second call adds nothing.
    static void Place();

    void Update() override;

private:
    engine::Ref<engine::Text> label;
    int64_t hideAtTicks = -1;
};

}  // namespace platform
