#pragma once
// The player's settings, each an integer in the preference store under a key
// of its own: look sensitivity and inversion (mouse and pad apart), field of
// view, the three volumes, fullscreen, the window's options (aiming, aim
// assist, the crosshair, vsync and frame-rate cap, captions, text size,
// reduced motion, the language, the torch at night), and what is bound to
// each action, on the keyboard and mouse and on a game controller. A value missing or out of range (a damaged
// or hand-edited store) reads as its default, clamped into range, so a bad
// store never makes the game unplayable.
//
// Keyboard and mouse bindings are one number: a key is its USB HID usage id
// (the codes keyboards report: A = 4, W = 26, ...), a mouse button or a notch
// of the wheel one of the Mouse... codes above the keyboard's page. Pad
// bindings are SDL's game-controller button numbers (A = 0, B = 1, ...) or one
// of the two triggers, or kNone for an action with no pad button.
#include <array>
#include <optional>
#include <string_view>

namespace platform {

// The first six keep their numbers (the settings panel's operation and the stored keys name them).
enum class KeyAction {
    Forward, Back, Left, Right, Reload, AutoFire,
    Fire, Aim, NextWeapon, PreviousWeapon, Pause, Walk,
    Weapon1, Weapon2, Weapon3, Weapon4, Weapon5, Weapon6, Weapon7, Weapon8, Weapon9,
    Torch,  // the window's own: the player's torch at night, never the game's
    Count
};

// Held actions last while their key is down; the others act once per press.
bool IsHeldAction(KeyAction action);

struct SettingRange {
    std::string_view key;
    int minimum;
    int maximum;
    int byDefault;
    int step;  // what one press of + or - changes
};

class Settings {
public:
    // Integer settings: percent, degrees, a 0/1 flag or one of a few choices. The first seven keep
    // their numbers (the settings panel's operation names them).
    enum Id {
        MouseSensitivity, InvertLook, FieldOfView, MasterVolume, MusicVolume, EffectsVolume, Fullscreen,
        PadLookSpeed, PadInvertLook, AimLookSpeed, AimToggle, PadAimAssist, MouseAimAssist,
        CrosshairShape, CrosshairSize, CrosshairColour, Vsync, FrameRateCap,
        Captions, TextSize, ReducedMotion, Language, Torch,
        IdCount
    };

    // Codes for the mouse in a keyboard binding.
    static constexpr int kMouseLeft = 241, kMouseMiddle = 242, kMouseRight = 243, kMouseX1 = 244, kMouseX2 = 245;
    static constexpr int kWheelUp = 250, kWheelDown = 251;
    static constexpr int kEscape = 41;  // always pauses; never bound
    static constexpr int kF11 = 68;     // always the fullscreen switch; never bound
    // Pad codes beside SDL's button numbers.
    static constexpr int kNone = -1;
    static constexpr int kPadB = 1, kPadStart = 6;  // always back and pause; never bound
    static constexpr int kPadLeftTrigger = 30, kPadRightTrigger = 31;

    static void ResetForNewProcess();  // no key waits to be rebound
    static const SettingRange& Range(Id id);
    static int Get(Id id);  // always within the setting's range
    static void Set(Id id, int value);  // clamped
    static void Change(Id id, int steps);  // by steps × the setting's step, clamped; flags toggle

    static std::string_view BindingKey(KeyAction action);     // "SettingsKeyForward", ...
    static std::string_view PadBindingKey(KeyAction action);  // "SettingsPadForward", ...
    static std::string_view ActionName(KeyAction action);  // "Forward", "Reload", ...
    static int DefaultKey(KeyAction action);
    static int DefaultPadButton(KeyAction action);
    static int Key(KeyAction action);  // the bound key or mouse code; the default when unset or out of range
    static int PadButton(KeyAction action);  // the bound pad code or kNone
    static bool Bindable(int key);  // a key or mouse code an action may take
    static bool PadBindable(int button);
    // Binds the key to the action; an action that had this key takes the action's old one,
    // so no key is ever bound twice. An unbindable key changes nothing.
    static void Bind(KeyAction action, int key);
    static void BindPad(KeyAction action, int button);  // the same for the pad's buttons

    // Waiting for the player to press the key (or the pad button) for an action (set by the settings panel).
    static void BeginRebind(KeyAction action, bool pad = false);
    static std::optional<KeyAction> Rebinding();
    static bool RebindingPad();  // the awaited press is a pad's
    static void FinishRebind(int key);  // binds it; Escape (41) cancels
    static void FinishPadRebind(int button);  // binds it; B cancels
    static void CancelRebind();
    static std::string_view KeyName(int key);  // "W", "Tab", "Up", "Mouse L", ... or "?" for a key without a name
    static std::string_view PadButtonName(int button);  // "A", "RB", "RT", ... "-" for none
};

}  // namespace platform
