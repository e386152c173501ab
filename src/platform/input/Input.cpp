/*
 * Keeps one input frame and a pointer flag for the whole process; Edit and Current return the same
 * object, so a write shows at once through a reference taken earlier.
 */
#include "platform/input/Input.h"


namespace platform {
namespace {
InputFrame current;
bool pointer = true;
}  // namespace

void Input::ResetForNewProcess() {
    current = InputFrame{};
    pointer = true;
}

const InputFrame& Input::Current() { return current; }
InputFrame& Input::Edit() { return current; }
bool Input::pointerVisible() { return pointer; }
void Input::SetPointerVisible(bool visible) { pointer = visible; }

// Held values such as fire, aim and the move axes are left out, so they last until changed.
void Input::EndFrame() {
    current.backKey = false;
    current.lookX = current.lookY = 0;
    current.weaponStep = 0;
    current.reload = false;
    current.weaponNumber = 0;
    current.pause = false;
    current.autoFireToggle = false;
    current.firePresses = 0;
    current.confirm = false;
    current.focusX = current.focusY = 0;
    current.padStart = false;
    current.pointer.pressed = current.pointer.released = false;
}

}  // namespace platform
