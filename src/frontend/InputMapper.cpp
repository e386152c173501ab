/*
 * Turns SDL events and held keys into the game's input frame. Handle takes events one by one:
 * presses go through OnCode or OnPad to Press, which raises one-shot fields in the frame, while
 * held buttons and stick positions are kept in the mapper. Hold then reads that kept state,
 * together with SDL's live keyboard, for walking, firing, aiming and stick look. `captured` means
 * play has the pointer, and it decides whether a press counts for the game or for the menus. While
 * a rebind waits, new presses go to Settings instead.
 */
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
constexpr float kWalkPace = 0.5f;  // of the full pace, while walk is held
constexpr float kAssistSlowing = 0.45f;  // of the look speed while the crosshair is on a target, with aim assist

// The dead zone is cut out and the rest stretched back to the full range, so movement starts from
// 0 at its edge instead of jumping. A raw 16384 is 0.5, which becomes (0.5 - 0.18) / 0.82 = 0.39.
// The clamp catches -32768, which lands just below -1.
float Axis(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    if (std::fabs(v) < kStickDeadZone) return 0;
    return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1 - kStickDeadZone), -1.0f, 1.0f);
}

float Percent(Settings::Id id) { return static_cast<float>(Settings::Get(id)) / 100.0f; }
// Mouse and stick both count downward as positive, so the usual sign is -1 and inverting leaves
// the value as it comes.
float PitchSign(Settings::Id invert) { return Settings::Get(invert) ? 1.0f : -1.0f; }

// A mouse button as a binding's code; 0 for a button no binding names.
int MouseCode(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return Settings::kMouseLeft;
        case SDL_BUTTON_MIDDLE: return Settings::kMouseMiddle;
        case SDL_BUTTON_RIGHT: return Settings::kMouseRight;
        case SDL_BUTTON_X1: return Settings::kMouseX1;
        case SDL_BUTTON_X2: return Settings::kMouseX2;
        default: return 0;
    }
}

}  // namespace

bool InputMapper::AddMappings(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "gamecontrollerdb.txt";
    std::error_code error;
    // Having no such file is no failure. The error code form keeps a file system error from
    // throwing.
    if (!std::filesystem::is_regular_file(file, error)) return true;
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added > 0) return true;
    // SDL gives a negative count on failure and sets its error text; a count of 0 sets none, so it
    // gets its own words.
    const std::string why = added < 0 ? SDL_GetError() : "no line is a mapping";
    engine::Debug::LogWarning("gamecontrollerdb.txt not used: " + why);
    return false;
}

void InputMapper::OnPadButton(int button, bool down, bool captured, platform::InputFrame& in) {
    if (down && Settings::Rebinding()) {
        // B cancels either wait; the press answers a pad's wait only.
        if (button == Settings::kPadB) Settings::CancelRebind();
        else if (Settings::RebindingPad()) Settings::FinishPadRebind(button);
        // A press ends here and triggers no action. A release gets past this block, so a button
        // held since before the wait still has its flag cleared.
        return;
    }
    OnPad(button, down, captured, in);
}

// `ticks` must be on the clock SDL stamps its events with, since Handle subtracts it from a button
// event's timestamp.
void InputMapper::HoldClicksFrom(uint32_t ticks) {
    held_ = true;
    heldFrom_ = ticks;
}

void InputMapper::TopDialog(const engine::ModalLayer* top, uint32_t ticks) {
    using Kind = engine::ModalLayer::Kind;
    // A layer newly on top starts the guard, so a click meant for the shot before it does not
    // press its buttons. One dialog following another does not, and the player can click straight
    // through them.
    if (top && top != top_ && !(topWasDialog_ && top->kind == Kind::Dialog)) HoldClicksFrom(ticks);
    top_ = top;
    // The kind is kept as a flag so that the former layer is only ever compared by address, not
    // read after it may have gone.
    topWasDialog_ = top && top->kind == Kind::Dialog;
}

// Closing needs SDL's controller subsystem, so the mapper must be destroyed before SDL is shut
// down.
InputMapper::~InputMapper() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
}

bool InputMapper::KeyHeld(int scancode) const {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    // An unbound 0 and codes past the end of SDL's table, as a mouse button's may be, read as not
    // held.
    return scancode > 0 && scancode < count && keys[scancode];
}

bool InputMapper::Held(KeyAction action) const {
    const int code = Settings::Key(action);
    // Fire and aim count only for a press made in play (not one begun on a dialog's button and
    // still held as the dialog goes); walking goes on from a key held over a dialog.
    const bool inPlayOnly = action == KeyAction::Fire || action == KeyAction::Aim;
    // Mouse buttons are not in SDL's keyboard table, so their held state comes from the flags
    // OnCode keeps, as it does for a key bound to fire or aim.
    const bool byKey = code > 0 && code < kHeldCodes && ((inPlayOnly || code >= Settings::kMouseLeft) ? heldInPlay_[code] : KeyHeld(code));
    const int pad = Settings::PadButton(action);
    // Pad button 0 is a real button (A), so no binding is a negative number here, unlike the 0 for
    // keys.
    return byKey || (pad >= 0 && pad < kHeldCodes && padHeldInPlay_[pad]);
}

// Movement, fire and aim are set afresh, but look is added to, since Handle has already put mouse
// motion there. `seconds` is the time this call covers; calling twice for the same stretch would
// turn the view twice as far.
void InputMapper::Hold(platform::InputFrame& in, float seconds, bool captured) const {
    float x = 0, y = 0;
    // The arrow keys walk whatever the bindings say. Opposite directions cancel out.
    if (Held(KeyAction::Right) || KeyHeld(SDL_SCANCODE_RIGHT)) x += 1;
    if (Held(KeyAction::Left) || KeyHeld(SDL_SCANCODE_LEFT)) x -= 1;
    if (Held(KeyAction::Forward) || KeyHeld(SDL_SCANCODE_UP)) y += 1;
    if (Held(KeyAction::Back) || KeyHeld(SDL_SCANCODE_DOWN)) y -= 1;
    // Walking: the same way at half the pace.
    const float pace = Held(KeyAction::Walk) ? kWalkPace : 1.0f;
    // Clamped before the pace is applied: D and the right arrow together give 2, cut to 1, and 0.5
    // when walking. The other way round, walking would reach the full pace.
    in.moveX = std::clamp(x + padMoveX_, -1.0f, 1.0f) * pace;
    // The stick's y grows downward while forward is positive, hence the minus.
    in.moveY = std::clamp(y - padMoveY_, -1.0f, 1.0f) * pace;
    // Outside play (a dialog up, the pointer free) neither the mouse nor a trigger fires.
    in.fire = captured && Held(KeyAction::Fire);
    in.aim = Aiming(captured);
    // A stick gives a rate, so time comes in: at full tilt, 100 % and a sixtieth of a second, it
    // turns 160 / 60 = 2.7 degrees.
    const float turn = kStickDegreesPerSecond * seconds * LookFactor(true, captured);
    in.lookX += padLookX_ * turn;
    in.lookY += padLookY_ * turn * PitchSign(Settings::PadInvertLook);
}

bool InputMapper::Aiming(bool captured) const {
    if (!captured) return false;
    // The latch survives a dialog: it reads as not aiming while the pointer is free, and the
    // sights come back up with play.
    return Settings::Get(Settings::AimToggle) ? aimLatched_ : Held(KeyAction::Aim);
}

// The slowings multiply. With sensitivity at 100 %, aiming look speed at 50 % and assist on a
// target, the factor is 1 x 0.5 x 0.45 = 0.225.
float InputMapper::LookFactor(bool pad, bool captured) const {
    float f = Percent(pad ? Settings::PadLookSpeed : Settings::MouseSensitivity);
    if (Aiming(captured)) f *= Percent(Settings::AimLookSpeed);
    if (onTarget && Settings::Get(pad ? Settings::PadAimAssist : Settings::MouseAimAssist)) f *= kAssistSlowing;
    return f;
}

// Runs once per press, not while held. What it raises in `in` is not lowered again here, so it
// stays up until the frame is reset.
void InputMapper::Press(KeyAction action, bool captured, platform::InputFrame& in) {
    switch (action) {
        case KeyAction::Aim:
            // Toggled aiming: a press in play raises or lowers the sights.
            if (captured && Settings::Get(Settings::AimToggle)) aimLatched_ = !aimLatched_;
            break;
        case KeyAction::Fire:
            // Counted as it happens: a click let go before the next step still fires once.
            if (captured) ++in.firePresses;
            break;
        case KeyAction::Reload: in.reload = true; break;
        case KeyAction::AutoFire: in.autoFireToggle = true; break;
        case KeyAction::NextWeapon: in.weaponStep = 1; break;
        case KeyAction::PreviousWeapon: in.weaponStep = -1; break;
        case KeyAction::Pause: in.pause = true; break;
        case KeyAction::Torch: toggleTorch = toggleTorch || captured; break;  // the window's, not the game's
        default:
            // Weapon1 to Weapon9 must stay consecutive in KeyAction: the number is the distance
            // from Weapon1 plus one, so Weapon3 gives 3.
            if (action >= KeyAction::Weapon1 && action <= KeyAction::Weapon9)
                in.weaponNumber = static_cast<int>(action) - static_cast<int>(KeyAction::Weapon1) + 1;
            break;
    }
}

void InputMapper::OnCode(int code, bool down, bool captured, platform::InputFrame& in) {
    // A press sets the flag only in play, but a release clears it anywhere, so a button let go
    // over a dialog does not stay held.
    if (code > 0 && code < kHeldCodes) heldInPlay_[code] = down && captured;
    if (!down) return;
    // Goes through all the actions without stopping at the first match, so a code bound to two of
    // them triggers both.
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a)
        if (Settings::Key(static_cast<KeyAction>(a)) == code) Press(static_cast<KeyAction>(a), captured, in);
}

void InputMapper::OnPad(int button, bool down, bool captured, platform::InputFrame& in) {
    if (button >= 0 && button < kHeldCodes) padHeldInPlay_[button] = down && captured;
    if (!down) return;
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a)
        if (Settings::PadButton(static_cast<KeyAction>(a)) == button) Press(static_cast<KeyAction>(a), captured, in);
}

void InputMapper::PointerAt(float canvasX, float canvasY, bool inside, platform::InputFrame& in) {
    in.pointer.present = inside;
    in.pointer.x = canvasX;
    in.pointer.y = canvasY;
}

void InputMapper::OnKey(int scancode, bool down, bool repeat, bool alt, bool captured, platform::InputFrame& in) {
    if (repeat) return;
    // Releases go first, ahead of the rebind and menu checks, so that none of those can leave a
    // held flag set.
    if (!down) return OnCode(scancode, false, captured, in);
    // Checked before the fixed keys below, so F11, Return or Escape pressed during a key's wait
    // goes to Settings and does nothing else.
    if (Settings::Rebinding()) {
        // Escape cancels a pad's rebind too; other keys do not answer a pad's.
        if (!Settings::RebindingPad()) return Settings::FinishRebind(scancode);
        if (scancode == SDL_SCANCODE_ESCAPE) Settings::CancelRebind();
        return;
    }
    if (scancode == SDL_SCANCODE_F11 || (alt && scancode == SDL_SCANCODE_RETURN)) {
        // Returns before Return can count as a confirm, so Alt+Return does not also press the
        // focused button.
        toggleFullscreen = true;
        return;
    }
    if (scancode == SDL_SCANCODE_ESCAPE || scancode == SDL_SCANCODE_AC_BACK) in.pause = true;
    if (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER || scancode == SDL_SCANCODE_SPACE)
        in.confirm = true;
    // The menu keys go on to the bindings too: Space confirms and also does whatever it is bound
    // to.
    OnCode(scancode, true, captured, in);
}

void InputMapper::Handle(const SDL_Event& e, const Place& place, platform::InputFrame& in) {
    // Events come in window units, the viewport is in pixels, and the two differ on high-density
    // screens: at 2 pixels per unit, x = 100 is pixel 200.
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
                // Once the focus is gone, releases may never arrive, and without this a held fire
                // button would go on firing.
                heldInPlay_.reset();
                aimLatched_ = false;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.type == SDL_KEYDOWN) in.padInHand = false;
            OnKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0, (e.key.keysym.mod & KMOD_ALT) != 0,
                  place.captured, in);
            break;
        case SDL_MOUSEMOTION:
            // SDL also sends touches as mouse events under this id. The finger cases handle them,
            // so taking both would act twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            in.padInHand = false;  // the hints speak of the keys again, the focus is no longer drawn
            if (place.captured) {
                // Motion is already a distance, so no time comes in: 10 counts at 100 % turn the
                // view 1.5 degrees.
                const float scale = kDegreesPerCount * LookFactor(false, true);
                in.lookX += static_cast<float>(e.motion.xrel) * scale;
                in.lookY += static_cast<float>(e.motion.yrel) * scale * PitchSign(Settings::InvertLook);
            } else {
                toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int code = MouseCode(e.button.button);
            if (down && Settings::Rebinding()) {
                // The press answers the panel's wait (a pad's wait ignores it); it clicks nothing.
                if (!Settings::RebindingPad() && code) Settings::FinishRebind(code);
                break;
            }
            // Held counts only for a press made in play: one begun on a dialog's button (GOT IT) and
            // still held as the dialog goes neither fires nor aims.
            if (code) OnCode(code, down, place.captured, in);
            // In play the binding was all there was to do. With the pointer free, only the left
            // button works the menus.
            if (place.captured || e.button.button != SDL_BUTTON_LEFT) break;
            toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // The subtraction is unsigned, so it stays right when the millisecond counter wraps
            // round.
            if (down && held_ && e.button.timestamp - heldFrom_ < kShotGuardMs) {
                swallowedPress_ = true;
                break;
            }
            // The release belonging to a swallowed press goes too, or the menus would see a
            // release with no press before it.
            if (!down && swallowedPress_) {
                swallowedPress_ = false;
                break;
            }
            // `down` follows the latest event, while `pressed` and `released` are only raised
            // here, so a click that begins and ends between two frames still shows both.
            in.pointer.down = down;
            (down ? in.pointer.pressed : in.pointer.released) = true;
            break;
        }
        case SDL_MOUSEWHEEL: {
            // A purely sideways scroll has no code.
            if (e.wheel.y == 0) break;
            const int code = e.wheel.y > 0 ? Settings::kWheelUp : Settings::kWheelDown;
            if (Settings::Rebinding()) {
                if (!Settings::RebindingPad()) Settings::FinishRebind(code);
                break;
            }
            // With fire on the wheel, each event in play adds one to `firePresses`, though
            // `in.fire` does not stay on.
            OnCode(code, true, place.captured, in);  // a notch is a press let go at once
            OnCode(code, false, place.captured, in);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            in.touchSeen = true;
            // Finger positions run from 0 to 1 across the window, so they are scaled to window
            // units first: 0.5 of a width of 1280 is 640.
            const float wx = e.tfinger.x * static_cast<float>(place.windowWidth);
            const float wy = e.tfinger.y * static_cast<float>(place.windowHeight);
            toCanvas(wx, wy);
            // The pointer has been moved by now, so a touch that lands presses at its own place,
            // not where the last one was.
            if (e.type == SDL_FINGERMOTION) break;
            const bool down = e.type == SDL_FINGERDOWN;
            in.pointer.down = down;
            (down ? in.pointer.pressed : in.pointer.released) = true;
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // `which` is a device index in this event but an instance id when the pad is removed,
            // so the map is keyed by the instance id. A pad that fails to open is not stored.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
            in.padConnected = !pads_.empty();
            in.padInHand = in.padInHand || in.padConnected;  // picked up to play
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // An unplugged pad sends no last events to centre its sticks or release its
                // buttons, so without this the player could go on walking or firing. The state is
                // shared, so another pad's input is cleared as well.
                padMoveX_ = padMoveY_ = padLookX_ = padLookY_ = 0;
                padHeldInPlay_.reset();
                leftPulled_ = rightPulled_ = false;
            }
            in.padConnected = !pads_.empty();
            in.padInHand = in.padInHand && in.padConnected;
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = Axis(e.caxis.value);
            // Values inside the dead zone are 0, so a stick that drifts a little at rest does not
            // switch the hints to the pad.
            if (v != 0) in.padInHand = true;
            // The left stick pushed past half way nudges the menus' focus once, until it comes back.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                const bool across = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
                int& pushed = across ? stickPushedX_ : stickPushedY_;
                const int now = v > 0.5f ? 1 : v < -0.5f ? -1 : 0;
                if (now != 0 && now != pushed) (across ? in.focusX : in.focusY) = now;
                // The gap between 0.5 and 0.3 stops a trembling stick from nudging repeatedly: 0.6
                // nudges, 0.4 and back to 0.6 does not, and falling below 0.3 makes it ready
                // again. Swinging straight over to -0.6 nudges the other way.
                if (now != 0 || std::fabs(v) < 0.3f) pushed = now;
            }
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: padMoveX_ = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: padMoveY_ = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTX: padLookX_ = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: padLookY_ = v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
                    const bool right = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                    bool& pulled = right ? rightPulled_ : leftPulled_;
                    // Measured after the dead zone is cut, so the trigger counts as pulled from
                    // about 0.18 + 0.3 x 0.82 = 0.43 of its travel.
                    const bool now = v > 0.3f;
                    // Axis events keep coming while the trigger moves; acting only on the change
                    // makes one press and one release of them.
                    if (now != pulled) {
                        pulled = now;
                        OnPadButton(right ? Settings::kPadRightTrigger : Settings::kPadLeftTrigger, now, place.captured, in);
                    }
                    break;
                }
                default: break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (down) in.padInHand = true;
            // The menus' own buttons: the D-pad moves the focus, A presses it, B goes back, Start
            // pauses and resumes. Everything else is the bindings' (and a rebind's wait).
            if (down && !Settings::Rebinding()) switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: in.focusY = -1; break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: in.focusY = 1; break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: in.focusX = -1; break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: in.focusX = 1; break;
                case SDL_CONTROLLER_BUTTON_A: in.confirm = true; break;
                case SDL_CONTROLLER_BUTTON_START: in.padStart = true; break;
                case SDL_CONTROLLER_BUTTON_B: in.pause = true; break;  // back: a dialog's back button, in play a pause
                default: break;
            }
            // Runs after the menu use as well, so A both confirms and triggers its binding, and
            // releases reach the held flags.
            OnPadButton(e.cbutton.button, down, place.captured, in);
            break;
        }
        default: break;
    }
}

}  // namespace frontend
