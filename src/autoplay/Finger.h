#pragma once
// The bot's finger on the touch screen: a tap at a canvas point goes to the
// widget drawn on top there. A tap on a button, or on a picture or caption
// drawn as part of one (a lock, a ring), presses that button when it is
// pressable; anything else on top (a dialog's backdrop) takes the tap and
// nothing happens.
#include <functional>

#include "autoplay/ScreenView.h"

namespace autoplay {

class Finger {
public:
    enum class Result { Pressed, Greyed, Covered, Nothing };
    // `before` runs just before a press goes through (the bot says what it taps, in order with what follows).
    static Result Tap(const Screen& screen, float x, float y, const std::function<void()>& before = {});
    // A tap on a seen widget where it shows: its middle, or when something
    // covers that (a banner), the first uncovered point of it, looked for
    // from the middle outwards.
    static Result TapOn(const Screen& screen, const SeenWidget& widget, const std::function<void()>& before = {});
};

}  // namespace autoplay
