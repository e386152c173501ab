#include "menus/SettingsPanel.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/engine/Operations.h"

using platform::KeyAction;
using platform::SettingRange;
using platform::Settings;

std::string SettingsPanel::Shown(Settings::Id id, int value) {
    static constexpr const char* kShapes[] = {"CROSS", "DOT", "T"};
    static constexpr const char* kColours[] = {"WHITE", "YELLOW", "CYAN", "GREEN", "MAGENTA"};
    static constexpr const char* kTextSizes[] = {"100%", "125%", "150%"};
    static constexpr const char* kQualities[] = {"LOW", "MEDIUM", "HIGH"};
    const SettingRange& r = Settings::Range(id);
    const int at = std::clamp(value, r.minimum, r.maximum);
    switch (id) {
        case Settings::FieldOfView: return std::to_string(at) + "\u00b0";
        case Settings::AimToggle: return at ? "TOGGLE" : "HOLD";
        case Settings::CrosshairShape: return kShapes[at];
        case Settings::CrosshairColour: return kColours[at];
        case Settings::TextSize: return kTextSizes[at];
        case Settings::GraphicsQuality: return kQualities[at];
        case Settings::FrameRateCap: return at ? std::to_string(at) + " FPS" : "DISPLAY";
        default:
            if (r.minimum == 0 && r.maximum == 1) return at ? "ON" : "OFF";
            return std::to_string(at) + "%";
    }
}

void SettingsPanel::Update() {
    for (const ValueRow& row : values)
        if (engine::Text* t = row.value.Get()) t->text = Shown(row.id, Settings::Get(row.id));
    const std::optional<KeyAction> awaited = Settings::Rebinding();
    for (const KeyRow& row : keys)
        if (engine::Text* t = row.key.Get())
            t->text = awaited == row.action && !Settings::RebindingPad() ? "PRESS KEY"
                                                                          : std::string(Settings::KeyName(Settings::Key(row.action)));
    for (const KeyRow& row : pads)
        if (engine::Text* t = row.key.Get())
            t->text = awaited == row.action && Settings::RebindingPad()
                          ? "PRESS"
                          : std::string(Settings::PadButtonName(Settings::PadButton(row.action)));
}

void RegisterSettingsOperations() {
    using engine::OpResult;
    using engine::Operations;
    Operations::BindStatic("Settings.Change", std::function<OpResult(int, int)>([](int id, int steps) {
        if (id < 0 || id >= Settings::IdCount) return OpResult::Fail("no setting " + std::to_string(id));
        Settings::Change(static_cast<Settings::Id>(id), steps);
        return OpResult::Ok();
    }));
    // The key's button and the pad's wait for the same actions.
    auto rebind = [](bool pad) {
        return std::function<OpResult(int)>([pad](int action) {
            if (action < 0 || action >= static_cast<int>(KeyAction::Count))
                return OpResult::Fail("no action " + std::to_string(action));
            Settings::BeginRebind(static_cast<KeyAction>(action), pad);
            return OpResult::Ok();
        });
    };
    Operations::BindStatic("Settings.Rebind", rebind(false));
    Operations::BindStatic("Settings.RebindPad", rebind(true));
}
