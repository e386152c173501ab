#include "frontend/InputMapper.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/settings/Settings.h"

namespace frontend {
namespace {

using platform::KeyAction;
using platform::Settings;

constexpr float kDegreesPerCount = 0.15f;   // at 100 % sensitivity
constexpr float kStickDegreesPerSecond = 160.0f;
constexpr float kStickDeadZone = 0.18f;

float Axis(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    if (std::fabs(v) < kStickDeadZone) return 0;
    return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone), -1.0f, 1.0f);
}

float LookScale() { return kDegreesPerCount * static_cast<float>(Settings::Get(Settings::MouseSensitivity)) / 100.0f; }
float PitchSign() { return Settings::Get(Settings::InvertLook) ? 1.0f : -1.0f; }

}  // namespace

bool InputMapper::AddMappings(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "gamecontrollerdb.txt";
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return true;
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added > 0) return true;
    const std::string why = added < 0 ? SDL_GetError() : "no line is a mapping";
    engine::Debug::LogWarning("gamecontrollerdb.txt not used: " + why);
    return false;
}

InputMapper::~InputMapper() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

bool InputMapper::KeyHeld(int scancode) const {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return scancode > 0 && scancode < count && keys[scancode];
}

void InputMapper::Hold(platform::InputFrame& in, float seconds, bool captured) const {
    auto held = [this](KeyAction a) { return KeyHeld(Settings::Key(a)); };
    float x = 0, y = 0;
    if (held(KeyAction::Right) || KeyHeld(SDL_SCANCODE_RIGHT)) x += 1;
    if (held(KeyAction::Left) || KeyHeld(SDL_SCANCODE_LEFT)) x -= 1;
    if (held(KeyAction::Forward) || KeyHeld(SDL_SCANCODE_UP)) y += 1;
    if (held(KeyAction::Back) || KeyHeld(SDL_SCANCODE_DOWN)) y -= 1;
    in.moveX = std::clamp(x + padMoveX_, -1.0f, 1.0f);
    in.moveY = std::clamp(y - padMoveY_, -1.0f, 1.0f);
    // Outside play (a dialog up, the pointer free) neither the mouse nor a trigger fires.
    in.fire = captured && (leftHeld_ || padFire_);
    in.aim = captured && (rightHeld_ || padAim_);
    const float turn = kStickDegreesPerSecond * seconds * static_cast<float>(Settings::Get(Settings::MouseSensitivity)) / 100.0f;
    in.lookX += padLookX_ * turn;
    in.lookY += padLookY_ * turn * PitchSign();
}

void InputMapper::PointerAt(float canvasX, float canvasY, bool inside, platform::InputFrame& in) {
    in.pointer.present = inside;
    in.pointer.x = canvasX;
    in.pointer.y = canvasY;
}

void InputMapper::OnKey(int scancode, bool down, bool repeat, bool alt, platform::InputFrame& in) {
    if (!down || repeat) return;
    if (Settings::Rebinding()) return Settings::FinishRebind(scancode);
    if (scancode == SDL_SCANCODE_F11 || (alt && scancode == SDL_SCANCODE_RETURN)) {
        toggleFullscreen = true;
        return;
    }
    if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK) in.pause = true;
    if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER || scancode == SDL_SCANCODE_SPACE)
        in.confirm = true;
    if (scancode == Settings::Key(KeyAction::Reload)) in.reload = true;
    if (scancode == Settings::Key(KeyAction::AutoFire)) in.autoFireToggle = true;
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) in.weaponNumber = scancode - SDL_SCANCODE_1 + 1;
}

void InputMapper::Handle(const SDL_Event& e, const Place& place, platform::InputFrame& in) {
    auto toCanvas = [&](float windowX, float windowY) {
        float cx = 0, cy = 0;
        const bool inside = ToCanvas(place.viewport, windowX * place.pixelsPerWindowUnit,
                                     windowY * place.pixelsPerWindowUnit, cx, cy);
        PointerAt(cx, cy, inside, in);
    };
    switch (e.type) {
        case SDL_QUIT: quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                focusLost = true;
                leftHeld_ = rightHeld_ = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.type == SDL_KEYDOWN) in.padInHand = false;
            OnKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0, (e.key.keysym.mod & KMOD_ALT) != 0, in);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.padInHand = false;  // the hints speak of the keys again, the focus is no longer drawn
            if (place.captured) {
                in.lookX += static_cast<float>(e.motion.xrel) * LookScale();
                in.lookY += static_cast<float>(e.motion.yrel) * LookScale() * PitchSign();
            } else {
                toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Held counts only for a press made in play: one begun on a dialog's button (GOT IT) and
            // still held as the dialog goes neither fires nor aims.
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_RIGHT) rightHeld_ = down && place.captured;
            if (e.button.button != SDL_BUTTON_LEFT) break;
            leftHeld_ = down && place.captured;
            if (place.captured) {
                // Counted as it happens: a click let go before the next step still fires once.
                if (down) ++in.firePresses;
                break;
            }
            toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            in.pointer.down = down;
            (down ? in.pointer.pressed : in.pointer.released) = true;
            break;
        }
        case SDL_MOUSEWHEEL:
            if (e.wheel.y != 0) in.weaponStep = e.wheel.y > 0 ? -1 : 1;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            in.touchSeen = true;
            const float wx = e.tfinger.x * static_cast<float>(place.windowWidth);
            const float wy = e.tfinger.y * static_cast<float>(place.windowHeight);
            toCanvas(wx, wy);
            if (e.type == SDL_FINGERMOTION) break;
            const bool down = e.type == SDL_FINGERDOWN;
            in.pointer.down = down;
            (down ? in.pointer.pressed : in.pointer.released) = true;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            in.padConnected = !pads_.empty();
            in.padInHand = in.padInHand || in.padConnected;  // picked up to play
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                padMoveX_ = padMoveY_ = padLookX_ = padLookY_ = 0;
                padFire_ = padAim_ = padPulled_ = padPullInPlay_ = false;
            }
            in.padConnected = !pads_.empty();
            in.padInHand = in.padInHand && in.padConnected;
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = Axis(e.caxis.value);
            if (v != 0) in.padInHand = true;
            // The left stick pushed past half way nudges the menus' focus once, until it comes back.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                const bool across = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
                int& pushed = across ? stickPushedX_ : stickPushedY_;
                const int now = v > 0.5f ? 1 : v < -0.5f ? -1 : 0;
                if (now != 0 && now != pushed) (across ? in.focusX : in.focusY) = now;
                if (now != 0 || std::fabs(v) < 0.3f) pushed = now;
            }
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: padMoveX_ = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: padMoveY_ = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTX: padLookX_ = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: padLookY_ = v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
                    const bool pulled = v > 0.3f;
                    if (pulled && !padPulled_) {
                        padPullInPlay_ = place.captured;  // a pull begun on a dialog does not fire
                        if (place.captured) ++in.firePresses;
                    }
                    padPulled_ = pulled;
                    padFire_ = pulled && padPullInPlay_;
                    break;
                }
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: padAim_ = v > 0.3f; break;
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            in.padInHand = true;
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: in.focusY = -1; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: in.focusY = 1; break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: in.focusX = -1; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: in.focusX = 1; break;
                case SDL_CONTROLLER_BUTTON_A: in.confirm = true; break;
                case SDL_CONTROLLER_BUTTON_X: in.reload = true; break;
                case SDL_CONTROLLER_BUTTON_Y:
                case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: in.weaponStep = 1; break;
                case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: in.weaponStep = -1; break;
                case SDL_CONTROLLER_BUTTON_START: in.padStart = true; break;
                case SDL_CONTROLLER_BUTTON_B: in.pause = true; break;  // back: a dialog's back button, in play a pause
                case SDL_CONTROLLER_BUTTON_BACK: in.autoFireToggle = true; break;
                default: break;
            }
            break;
        default: break;
    }
}

}  // namespace frontend
