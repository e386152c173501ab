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
}};

struct Binding {
    std::string_view key;
    std::string_view name;
    int byDefault;
};
constexpr std::array<Binding, static_cast<size_t>(KeyAction::Count)> kBindings{{
    {"SettingsKeyForward", "Forward", 26},  // W
    {"SettingsKeyBack", "Back", 22},        // S
    {"SettingsKeyLeft", "Left", 4},         // A
    {"SettingsKeyRight", "Right", 7},       // D
    {"SettingsKeyReload", "Reload", 21},    // R
    {"SettingsKeyAutoFire", "AutoFire", 43},// Tab
}};

constexpr int kEscape = 41;
constexpr int kLargestKey = 231;  // the keyboard page's last usage

std::optional<KeyAction> rebinding;

}  // namespace

void Settings::ResetForNewProcess() { rebinding.reset(); }

const SettingRange& Settings::Range(Id id) { return kRanges[static_cast<size_t>(id)]; }

int Settings::Get(Id id) {
    const SettingRange& r = Range(id);
    return std::clamp(static_cast<int>(Preferences::GetInt(r.key, r.byDefault)), r.minimum, r.maximum);
}

void Settings::Set(Id id, int value) {
    const SettingRange& r = Range(id);
    Preferences::SetInt(r.key, std::clamp(value, r.minimum, r.maximum));
}

void Settings::Change(Id id, int steps) {
    const SettingRange& r = Range(id);
    if (r.minimum == 0 && r.maximum == 1) return Set(id, steps == 0 ? Get(id) : 1 - Get(id));
    Set(id, Get(id) + steps * r.step);
}

std::string_view Settings::BindingKey(KeyAction action) { return kBindings[static_cast<size_t>(action)].key; }
std::string_view Settings::ActionName(KeyAction action) { return kBindings[static_cast<size_t>(action)].name; }
int Settings::DefaultKey(KeyAction action) { return kBindings[static_cast<size_t>(action)].byDefault; }

int Settings::Key(KeyAction action) {
    const int key = Preferences::GetInt(BindingKey(action), DefaultKey(action));
    return key > 0 && key <= kLargestKey && key != kEscape ? key : DefaultKey(action);
}

void Settings::Bind(KeyAction action, int key) {
    if (key <= 0 || key > kLargestKey || key == kEscape) return;
    const int old = Key(action);
    PreferenceBatch swap;  // a crash half-way must not leave two actions on one key
    for (size_t i = 0; i < kBindings.size(); ++i) {
        const auto other = static_cast<KeyAction>(i);
        if (other != action && Key(other) == key) Preferences::SetInt(BindingKey(other), old);
    }
    Preferences::SetInt(BindingKey(action), key);
}

void Settings::BeginRebind(KeyAction action) {
    if (action != KeyAction::Count) rebinding = action;
}
std::optional<KeyAction> Settings::Rebinding() { return rebinding; }
void Settings::CancelRebind() { rebinding.reset(); }

void Settings::FinishRebind(int key) {
    if (!rebinding) return;
    const KeyAction action = *rebinding;
    rebinding.reset();
    if (key != kEscape) Bind(action, key);
}

std::string_view Settings::KeyName(int key) {
    static constexpr std::string_view kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static constexpr std::string_view kDigits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    if (key >= 4 && key <= 29) return kLetters[key - 4];
    if (key >= 30 && key <= 39) return kDigits[key - 30];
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
        default: return "?";
    }
}

}  // namespace platform
