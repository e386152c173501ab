#pragma once
// Turns SDL's events (keyboard, mouse, wheel, game controllers, touch) into the
// game's input frame: the actions through the player's key bindings and look
// settings. Held things (move keys, a stick, the fire button) are read at each
// engine step; edges (a key press, a click, a pull of the trigger, mouse motion)
// add up until the next step reads them, so a click pressed and let go between
// two steps still counts. Enter, Space and a pad's A confirm (a dialog's default
// button, or the one the pad's focus rests on); the D-pad and the left stick
// nudge that focus, B goes back, Start pauses; the fire button and trigger fire
// only while the pointer is captured. Which device was used last (a pad, or the
// mouse and keys) is kept in the frame for the hints and the focus.
#include <bitset>
#include <cstdint>
#include <filesystem>
#include <map>

#include "frontend/Renderer.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace frontend {

class InputMapper {
public:
    InputMapper() = default;
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    struct Place {
        CanvasViewport viewport;      // where the canvas is, in drawable pixels
        float pixelsPerWindowUnit = 1;  // high-DPI: drawable pixels per window coordinate
        int windowWidth = 1, windowHeight = 1;
        bool captured = false;        // relative mouse: motion turns the view
    };
    // One SDL event into `in` (edges) and this mapper's held state.
    void Handle(const SDL_Event& event, const Place& place, platform::InputFrame& in);
    // A dialog came up at `ticks` (SDL's milliseconds, as events carry). A left press within kShotGuardMs
    // of it was not a choice on the dialog (a shot fired as the fight was lost, the click that opened it
    // done twice): it clicks nothing, nor does its release.
    void HoldClicksFrom(uint32_t ticks);
    static constexpr uint32_t kShotGuardMs = 500;
    // The dialog on top at `ticks` (null: none), told every frame. One that comes up holds clicks from then,
    // but for a dialog opened from another, as the pause's settings or a settings tab: that is the player's
    // own answer to a click, and a quick next click on it is meant.
    void TopDialog(const engine::ModalLayer* top, uint32_t ticks);
    // Held state into `in`, before an engine step of `seconds`.
    void Hold(platform::InputFrame& in, float seconds, bool captured) const;

    // Adds the game-controller mappings of a `gamecontrollerdb.txt` in `folder` to SDL's own, for pads
    // SDL does not know. No file: nothing, true. A file with no mapping SDL can read: one warning line, false.
    static bool AddMappings(const std::filesystem::path& folder);

    bool quit = false;
    bool focusLost = false;         // edge, cleared by whoever acts on it
    bool toggleFullscreen = false;  // edge
    bool toggleTorch = false;       // edge: the torch action, which switches the Torch setting
    bool onTarget = false;          // the crosshair shows a target (set by the window): aim assist slows the look

private:
    static constexpr int kHeldCodes = 256;  // keys, mouse codes and pad buttons are all below
    bool held_ = false;
    uint32_t heldFrom_ = 0;
    const engine::ModalLayer* top_ = nullptr;  // the last one told, only compared: it may be gone since
    bool topWasDialog_ = false;                // it was of the kind Dialog
    bool swallowedPress_ = false;  // the left press taken for a shot: its release clicks nothing either

    bool KeyHeld(int scancode) const;
    bool Held(platform::KeyAction action) const;  // by its key or mouse code, or its pad button
    void Press(platform::KeyAction action, bool captured, platform::InputFrame& in);
    bool Aiming(bool captured) const;  // held, or latched when aiming toggles
    // The look speed's factor for a device: its setting, the sights' share while aiming, aim assist's slowing.
    float LookFactor(bool pad, bool captured) const;
    void OnCode(int code, bool down, bool captured, platform::InputFrame& in);
    void OnPad(int button, bool down, bool captured, platform::InputFrame& in);
    void OnPadButton(int button, bool down, bool captured, platform::InputFrame& in);
    void OnKey(int scancode, bool down, bool repeat, bool alt, bool captured, platform::InputFrame& in);
    void PointerAt(float canvasX, float canvasY, bool inside, platform::InputFrame& in);
    std::map<int, SDL_GameController*> pads_;
    // Codes (keys, mouse buttons; pad buttons and triggers) pressed in play and still down.
    std::bitset<kHeldCodes> heldInPlay_, padHeldInPlay_;
    float padMoveX_ = 0, padMoveY_ = 0, padLookX_ = 0, padLookY_ = 0;
    bool leftPulled_ = false, rightPulled_ = false;  // a trigger is past its point
    bool aimLatched_ = false;  // the sights are up, when aiming toggles
    int stickPushedX_ = 0, stickPushedY_ = 0;  // the left stick's side past half way, for the focus's nudges
};

}  // namespace frontend
