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

}  // namespace platform
