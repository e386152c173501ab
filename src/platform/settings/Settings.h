#pragma once
// The player's settings, each an integer in the preference store under a key
// of its own: look sensitivity and inversion, field of view, the three
// volumes, fullscreen, and the keys bound to each action. A value missing or
// out of range (a damaged or hand-edited store) reads as its default, clamped
// into range, so a bad store never makes the game unplayable.
//
// Keys are USB HID usage ids (the codes keyboards report: A = 4, W = 26, ...).
#include <array>
#include <optional>
#include <string_view>

namespace platform {

enum class KeyAction { Forward, Back, Left, Right, Reload, AutoFire, Count };

struct SettingRange {
    std::string_view key;
    int minimum;
    int maximum;
    int byDefault;
    int step;  // what one press of + or - changes
};

class Settings {
public:
    // Integer settings: percent, degrees or a 0/1 flag.
    enum Id { MouseSensitivity, InvertLook, FieldOfView, MasterVolume, MusicVolume, EffectsVolume, Fullscreen, IdCount };
    static void ResetForNewProcess();  // no key waits to be rebound
    static const SettingRange& Range(Id id);
    static int Get(Id id);  // always within the setting's range
    static void Set(Id id, int value);  // clamped
    static void Change(Id id, int steps);  // by steps × the setting's step, clamped; flags toggle

    static std::string_view BindingKey(KeyAction action);
    static std::string_view ActionName(KeyAction action);  // "Forward", "Reload", ...
    static int DefaultKey(KeyAction action);
    static int Key(KeyAction action);  // the bound key; the default when unset or out of range
    // Binds the key to the action; an action that had this key takes the action's old one.
    static void Bind(KeyAction action, int key);

    // Waiting for the player to press the key for an action (set by the settings panel).
    static void BeginRebind(KeyAction action);
    static std::optional<KeyAction> Rebinding();
    static void FinishRebind(int key);  // binds it; Escape (41) cancels
    static void CancelRebind();
    static std::string_view KeyName(int key);  // "W", "Tab", "Up", ... or "?" for a key without a name
};

}  // namespace platform
