#include "platform/input/Input.h"

#include "platform/engine/ProcessState.h"

namespace platform {
namespace {
InputFrame current;
bool pointer = true;
}  // namespace

ZT_ON_PROCESS_RESET(PlayerInput) {
    current = InputFrame{};
    pointer = true;
}

const InputFrame& Input::Current() { return current; }
InputFrame& Input::Edit() { return current; }
bool Input::pointerVisible() { return pointer; }
void Input::SetPointerVisible(bool visible) { pointer = visible; }

}  // namespace platform
