#pragma once
// What the player does, as the game reads it: the back key (read only on
// Android), move and look axes, fire. The window front end, the console and
// the autoplay bot fill it in; the game and the kit only read it.
#include "platform/engine/Math.h"

namespace platform {

struct InputFrame {
    bool backKey = false;
    float moveX = 0, moveY = 0;    // strafe right, forward; -1..1
    float lookX = 0, lookY = 0;    // degrees this frame: yaw to the right, pitch upward
    bool fire = false;             // held
    int weaponStep = 0;            // +1 next carried weapon, -1 the previous one, this frame
    bool reload = false;           // this frame
};

class Input {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    static const InputFrame& Current();
    static InputFrame& Edit();  // for whoever feeds the input
    static bool GetBackKeyDown() { return Current().backKey; }
    static bool pointerVisible();
    static void SetPointerVisible(bool visible);
};

}  // namespace platform
