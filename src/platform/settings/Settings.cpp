/*
 * Reads and writes the player's options and control bindings through Preferences, with one table
 * row for each option and each action giving its storage keys and defaults. Values are checked on
 * reading as well as writing, so a stored number out of range never reaches a caller. Rebinding
 * takes two steps: BeginRebind() notes the action and the device awaited, then FinishRebind() or
 * FinishPadRebind() takes the code that was pressed and binds it. The awaited action lives in
 * memory only, while bindings and options are stored.
 */
#include "platform/settings/Settings.h"

#include <algorithm>

#include "platform/engine/ProcessState.h"
#include "platform/prefs/Preferences.h"

namespace platform {
namespace {

// Sensitivity 100 % turns the view 0.15 degrees per mouse count.
constexpr std::array<SettingRange, Settings::IdCount> kRanges{{
    {"SettingsMouseSensitivity", 10, 400, 100, 10},
    {"SettingsInvertLook", 0, 1, 0, 1},
    {"SettingsFieldOfView", 50, 110, 70, 5},
    {"SettingsMasterVolume", 0, 100, 80, 10},
    {"SettingsMusicVolume", 0, 100, 60, 10},
    {"SettingsEffectsVolume", 0, 100, 100, 10},
    {"SettingsFullscreen", 0, 1, 0, 1},
    // Look by device: the pad's speed and inversion follow the mouse's until set (as they did
    // when one setting served both); aiming down the sights as a share of the device's speed.
    {"SettingsPadLookSpeed", 10, 400, 100, 10},
    {"SettingsPadInvertLook", 0, 1, 0, 1},
    {"SettingsAimLookSpeed", 20, 100, 100, 10},
    {"SettingsAimToggle", 0, 1, 0, 1},     // 0: the sights are up while aim is held; 1: each press switches
    {"SettingsPadAimAssist", 0, 1, 1, 1},  // the look slows over a target
    {"SettingsMouseAimAssist", 0, 1, 0, 1},
    {"SettingsCrosshairShape", 0, 2, 0, 1},  // cross, dot, T
    {"SettingsCrosshairSize", 50, 200, 100, 25},
    {"SettingsCrosshairColour", 0, 4, 0, 1},  // white, yellow, cyan, green, magenta
    {"SettingsVsync", 0, 1, 1, 1},
    {"SettingsFrameRateCap", 0, 240, 0, 30},  // frames a second; 0: the display's rate
    {"SettingsCaptions", 0, 1, 0, 1},
    {"SettingsTextSize", 0, 2, 0, 1},  // 100 %, 125 %, 150 %
    {"SettingsReducedMotion", 0, 1, 0, 1},
    {"SettingsLanguage", 0, 2, 0, 1},  // 0: the system's; 1: English; 2: Deutsch (platform/text/Texts.h)
    {"SettingsTorch", 0, 1, 1, 1},  // the player's torch lights a place at night (its key switches it)
}};

// One action's row: where its key and its pad button are stored, its name, and the code used for
// each while nothing valid is stored.
struct Binding {
    std::string_view key;
    std::string_view padKey;
    std::string_view name;
    int byDefault;
    int padByDefault;
};
constexpr int kNone = Settings::kNone;
// Indexed by KeyAction, so the rows must stay in the order of that enum. A new action needs its
// row at the matching place, or the ones after it read each other's bindings.
constexpr std::array<Binding, static_cast<size_t>(KeyAction::Count)> kBindings{{
    {"SettingsKeyForward", "SettingsPadForward", "Forward", 26, kNone},  // W; the left stick walks
    {"SettingsKeyBack", "SettingsPadBack", "Back", 22, kNone},           // S
    {"SettingsKeyLeft", "SettingsPadLeft", "Left", 4, kNone},            // A
    {"SettingsKeyRight", "SettingsPadRight", "Right", 7, kNone},         // D
    {"SettingsKeyReload", "SettingsPadReload", "Reload", 21, 2},         // R, X
    {"SettingsKeyAutoFire", "SettingsPadAutoFire", "AutoFire", 43, 4},   // Tab, Back
    {"SettingsKeyFire", "SettingsPadFire", "Fire", Settings::kMouseLeft, Settings::kPadRightTrigger},
    {"SettingsKeyAim", "SettingsPadAim", "Aim", Settings::kMouseRight, Settings::kPadLeftTrigger},
    {"SettingsKeyNextWeapon", "SettingsPadNextWeapon", "NextWeapon", Settings::kWheelDown, 10},  // RB
    {"SettingsKeyPreviousWeapon", "SettingsPadPreviousWeapon", "PreviousWeapon", Settings::kWheelUp, 9},  // LB
    {"SettingsKeyPause", "SettingsPadPause", "Pause", 19, kNone},  // P, beside Escape and Start
    {"SettingsKeyWalk", "SettingsPadWalk", "Walk", 225, 7},        // Left Shift, the left stick's click
    {"SettingsKeyWeapon1", "SettingsPadWeapon1", "Weapon1", 30, kNone},
    {"SettingsKeyWeapon2", "SettingsPadWeapon2", "Weapon2", 31, kNone},
    {"SettingsKeyWeapon3", "SettingsPadWeapon3", "Weapon3", 32, kNone},
    {"SettingsKeyWeapon4", "SettingsPadWeapon4", "Weapon4", 33, kNone},
    {"SettingsKeyWeapon5", "SettingsPadWeapon5", "Weapon5", 34, kNone},
    {"SettingsKeyWeapon6", "SettingsPadWeapon6", "Weapon6", 35, kNone},
    {"SettingsKeyWeapon7", "SettingsPadWeapon7", "Weapon7", 36, kNone},
    {"SettingsKeyWeapon8", "SettingsPadWeapon8", "Weapon8", 37, kNone},
    {"SettingsKeyWeapon9", "SettingsPadWeapon9", "Weapon9", 38, kNone},
    {"SettingsKeyTorch", "SettingsPadTorch", "Torch", 9, kNone},  // F
}};

constexpr int kLargestKey = 231;  // the keyboard page's last usage
constexpr int kLargestPadButton = 20;

// `action` must be a real action: KeyAction::Count has no row.
const Binding& Of(KeyAction action) { return kBindings[static_cast<size_t>(action)]; }

// One swap for keys and pad buttons: whoever had `code` takes the action's old one, in one batch
// (a crash half-way must not leave two actions on one code).
void BindSwapping(KeyAction action, int code, std::string_view Binding::*key, int (*current)(KeyAction)) {
    // Read before anything is written, since it is what the other action receives. With Reload on
    // 21 and Forward on 26, binding Reload to 26 stores 21 for Forward and 26 for Reload.
    const int old = current(action);
    PreferenceBatch swap;
    for (size_t i = 0; i < kBindings.size(); ++i) {
        const auto other = static_cast<KeyAction>(i);
        // `current` falls back to the defaults, so an action whose binding was never stored is
        // found and swapped too. If the old code was kNone, the other action is left without a
        // button.
        if (other != action && current(other) == code) Preferences::SetInt(kBindings[i].*key, old);
    }
    Preferences::SetInt(Of(action).*key, code);
}

std::optional<KeyAction> rebinding;
// Means something only while `rebinding` holds an action, so clearing that one is enough to end
// the wait.
bool rebindingPad = false;

}  // namespace

void Settings::ResetForNewProcess() { rebinding.reset(); }

// The rows are indexed by Id and must keep its order.
const SettingRange& Settings::Range(Id id) { return kRanges[static_cast<size_t>(id)]; }

int Settings::Get(Id id) {
    const SettingRange& r = Range(id);
    // Storing any value for the pad, even one equal to the mouse's, ends the following, because
    // only the key's presence is tested.
    if (id == PadLookSpeed && !Preferences::HasKey(r.key)) return Get(MouseSensitivity);
    if (id == PadInvertLook && !Preferences::HasKey(r.key)) return Get(InvertLook);
    // A stored 500 for the field of view reads as 110. The stored number itself is left as it is.
    return std::clamp(static_cast<int>(Preferences::GetInt(r.key, r.byDefault)), r.minimum, r.maximum);
}

void Settings::Set(Id id, int value) {
    const SettingRange& r = Range(id);
    Preferences::SetInt(r.key, std::clamp(value, r.minimum, r.maximum));
}

// Moves an option by a number of its own steps and stops at the ends instead of wrapping round:
// the frame rate cap goes from 0 to 30 with one step, and stays at 240 with another. For a pad
// option still following the mouse, the step starts from the mouse's value and the result is
// stored as the pad's own.
void Settings::Change(Id id, int steps) {
    const SettingRange& r = Range(id);
    // An on/off option flips once for any step count other than zero, whatever its sign, so left
    // and right both switch it.
    if (r.minimum == 0 && r.maximum == 1) return Set(id, steps == 0 ? Get(id) : 1 - Get(id));
    Set(id, Get(id) + steps * r.step);
}

// Lists the actions that count as held; any other, a newly added one included, gives false until
// it is named here. Aim is listed whatever SettingsAimToggle says, as the setting is not read
// here.
bool IsHeldAction(KeyAction action) {
    switch (action) {
        case KeyAction::Forward:
        case KeyAction::Back:
        case KeyAction::Left:
        case KeyAction::Right:
        case KeyAction::Fire:
        case KeyAction::Aim:
        case KeyAction::Walk: return true;
        default: return false;
    }
}

std::string_view Settings::BindingKey(KeyAction action) { return Of(action).key; }
std::string_view Settings::PadBindingKey(KeyAction action) { return Of(action).padKey; }
std::string_view Settings::ActionName(KeyAction action) { return Of(action).name; }
int Settings::DefaultKey(KeyAction action) { return Of(action).byDefault; }
int Settings::DefaultPadButton(KeyAction action) { return Of(action).padByDefault; }

// Accepts mouse buttons, the wheel and keyboard codes from 1 to kLargestKey. Escape is kept out
// because it cancels a rebind; F11 is refused as well.
bool Settings::Bindable(int key) {
    if (key >= kMouseLeft && key <= kMouseX2) return true;
    if (key == kWheelUp || key == kWheelDown) return true;
    return key > 0 && key <= kLargestKey && key != kEscape && key != kF11;
}

bool Settings::PadBindable(int button) {
    // kNone has to pass here: a swap can store it for an action that lost its button, and
    // PadButton() would otherwise bring back the default, which another action may now hold.
    if (button == kPadLeftTrigger || button == kPadRightTrigger || button == kNone) return true;
    // B cancels a pad rebind, and Start is reserved too.
    return button >= 0 && button <= kLargestPadButton && button != kPadB && button != kPadStart;
}

int Settings::Key(KeyAction action) {
    const int key = static_cast<int>(Preferences::GetInt(BindingKey(action), DefaultKey(action)));
    // A stored code that cannot be bound counts as not stored, so the action keeps a usable key.
    return Bindable(key) ? key : DefaultKey(action);
}

int Settings::PadButton(KeyAction action) {
    const int button = static_cast<int>(Preferences::GetInt(PadBindingKey(action), DefaultPadButton(action)));
    return PadBindable(button) ? button : DefaultPadButton(action);
}

// Binds a key, handing the action's former key to whichever action had the new one. A code that
// Bindable() refuses changes nothing.
void Settings::Bind(KeyAction action, int key) {
    if (action == KeyAction::Count || !Bindable(key)) return;
    BindSwapping(action, key, &Binding::key, &Settings::Key);
}

void Settings::BindPad(KeyAction action, int button) {
    // kNone is valid to read but not to bind: the swap would treat every action without a button
    // as the holder of that code and give each of them this action's old button.
    if (action == KeyAction::Count || button == kNone || !PadBindable(button)) return;
    BindSwapping(action, button, &Binding::padKey, &Settings::PadButton);
}

// Starts waiting for a key, or for a pad button if `pad` is set. A second call replaces the action
// awaited before.
void Settings::BeginRebind(KeyAction action, bool pad) {
    if (action == KeyAction::Count) return;
    rebinding = action;
    rebindingPad = pad;
}
std::optional<KeyAction> Settings::Rebinding() { return rebinding; }
bool Settings::RebindingPad() { return rebinding && rebindingPad; }
void Settings::CancelRebind() { rebinding.reset(); }

void Settings::FinishRebind(int key) {
    // A key pressed while a pad button is awaited is ignored, and the wait goes on.
    if (!rebinding || rebindingPad) return;
    const KeyAction action = *rebinding;
    // Ended before the key is looked at, so Escape or a key that cannot be bound also finishes the
    // wait and leaves the binding unchanged.
    rebinding.reset();
    if (key != kEscape) Bind(action, key);
}

void Settings::FinishPadRebind(int button) {
    // The counterpart for the pad: a button does not answer a wait for a key.
    if (!rebinding || !rebindingPad) return;
    const KeyAction action = *rebinding;
    rebinding.reset();
    if (button != kPadB) BindPad(action, button);
}

std::string_view Settings::PadButtonName(int button) {
    static constexpr std::string_view kNames[] = {"A",     "B",     "X",    "Y",      "Back",    "Guide", "Start",
                                                  "L3",    "R3",    "LB",   "RB",     "D-Up",    "D-Down", "D-Left",
                                                  "D-Right", "Misc", "P1",  "P2",     "P3",      "P4",    "Pad"};
    // The name's place in the table is the button's number, 10 being RB, so the table needs
    // kLargestPadButton + 1 names.
    if (button >= 0 && button <= kLargestPadButton) return kNames[button];
    if (button == kPadLeftTrigger) return "LT";
    if (button == kPadRightTrigger) return "RT";
    // Reached for kNone, so an action without a button shows a dash.
    return "-";
}

std::string_view Settings::KeyName(int key) {
    static constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    // The letters run in order from code 4: 26 - 4 = 22, which is W.
    if (key >= 4 && key <= 29) return kLetters[key - 4];
    // The digits start at 1 and end with 0, so code 30 is "1" and 39 is "0".
    if (key >= 30 && key <= 39) return kDigits[key - 30];
    static constexpr std::string_view kFunction[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                                     "F7", "F8", "F9", "F10", "F11", "F12"};
    if (key >= 58 && key <= 69) return kFunction[key - 58];
    switch (key) {
        case 40: return "Enter";
        case 42: return "Backspace";
        case 43: return "Tab";
        case 44: return "Space";
        case 79: return "Right";
        case 80: return "Left";
        case 81: return "Down";
        case 82: return "Up";
        case 224: return "Left Ctrl";
        case 225: return "Left Shift";
        case 226: return "Left Alt";
        case 228: return "Right Ctrl";
        case 229: return "Right Shift";
        case 230: return "Right Alt";
        case kMouseLeft: return "Mouse L";
        case kMouseMiddle: return "Mouse M";
        case kMouseRight: return "Mouse R";
        case kMouseX1: return "Mouse 4";
        case kMouseX2: return "Mouse 5";
        case kWheelUp: return "Wheel Up";
        case kWheelDown: return "Wheel Down";
        // Having no name does not stop a key from being bound: code 45 passes Bindable() and shows
        // as a question mark.
        default: return "?";
    }
}

}  // namespace platform
