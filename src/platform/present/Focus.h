#pragma once
// The button a game controller points at in the menus and dialogs. Only the
// buttons a tap could press take the focus: with a modal layer up those of the
// top one (ModalStack), else the scene's own, never the heads-up display's
// (a pad has buttons of its own for those). While the pad is in hand the focus
// always rests on one of them: a layer's default button when it opens, else the
// first one the scene made; the D-pad or the stick moves it to the nearest button
// that way (straight that way before off to the side), A presses it. Nothing happens while the pad is not the device in use,
// so the mouse, the keys, the console and the bot never meet it.
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"

namespace present {

class Focus {
public:
    static void ResetForNewProcess();  // nothing focused
    // This step's nudges and A: moves the focus, or presses the focused button (A is then used up).
    static void Step(platform::InputFrame& in);
    // The focused button while the pad is in hand, to draw as such; null otherwise.
    static engine::Button* Shown();
    // Whether a button can take the focus now.
    static bool Focusable(const engine::Button* button);
};

}  // namespace present
