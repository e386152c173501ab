#pragma once
// What the player does, as the game reads it: the back key (read only on
// Android), move and look axes, fire, and the pointer over the canvas. The
// window front end, the console and the autoplay bot fill it in; the game and
// the kit only read it. Fields marked "this frame" are edges: whoever feeds
// the input clears them after the frame that saw them.
#include "platform/engine/Math.h"

namespace platform {

struct PointerState {
    bool present = false;  // the pointer is over the canvas (never for a touch-less gamepad run)
    float x = 0, y = 0;    // canvas units, top-left origin
    bool down = false;     // the primary button or a finger is held
    bool pressed = false;  // went down this frame
    bool released = false; // came up this frame
};

struct InputFrame {
    bool backKey = false;
    float moveX = 0, moveY = 0;    // strafe right, forward; -1..1
    float lookX = 0, lookY = 0;    // degrees this frame: yaw to the right, pitch upward
    bool fire = false;             // held
    int firePresses = 0;           // this frame: presses of the fire button since the last step, even if let go
    int weaponStep = 0;            // +1 next carried weapon, -1 the previous one, this frame
    bool reload = false;           // this frame
    bool aim = false;              // held: the sights are up (the view narrows)
    int weaponNumber = 0;          // 1-9: that weapon slot chosen this frame; 0 none
    bool pause = false;            // this frame: the pause key (Escape, a pad's start)
    bool autoFireToggle = false;   // this frame: switch automatic fire
    bool confirm = false;          // this frame: Enter, Space or a pad's A (a dialog's default button)
    bool touchSeen = false;        // a finger has touched the screen since the run began
    bool padConnected = false;     // a game controller is plugged in
    // The pad is the device in use: plugged in or touched last, until the mouse moves or a key goes down.
    bool padInHand = false;
    int focusX = 0, focusY = 0;    // this frame: the D-pad or stick nudging the menus' focus, -1, 0 or +1 (+Y down)
    bool padStart = false;         // this frame: a pad's Start (in a level: pause, or resume when paused)
    PointerState pointer;
};

class Input {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    static const InputFrame& Current();
    static InputFrame& Edit();  // for whoever feeds the input
    static bool GetBackKeyDown() { return Current().backKey; }
    static bool pointerVisible();
    static void SetPointerVisible(bool visible);
    // Clears this frame's edges (and the look deltas) once a frame has read them.
    static void EndFrame();
};

}  // namespace platform
