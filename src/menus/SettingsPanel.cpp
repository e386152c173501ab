/*
 * Turns settings and bindings into words, redraws them each frame and registers the operations
 * that change them. Words maps a value to a text key, a number or both; Show puts the result on a
 * text, while Shown builds the English string from it. Update reads Settings afresh each time, so
 * the operations change only Settings and the panel follows by itself.
 */
#include "menus/SettingsPanel.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/engine/Operations.h"
#include "platform/engine/SceneObject.h"
#include "platform/text/Texts.h"

using platform::KeyAction;
using platform::SettingRange;
using platform::Settings;

SettingsPanel::Value SettingsPanel::Words(Settings::Id id, int value) {
    // The value is the index into its table, so the order here gives the stored number its
    // meaning: shape 1 reads as "settings.dot". A setting whose maximum is raised needs another
    // entry here.
    static constexpr const char* kShapes[] = {"settings.cross", "settings.dot", "settings.t"};
    static constexpr const char* kColours[] = {"settings.white", "settings.yellow", "settings.cyan", "settings.green",
                                               "settings.magenta"};
    static constexpr const char* kTextSizes[] = {"100%", "125%", "150%"};
    static constexpr const char* kLanguages[] = {"settings.system", "settings.english", "settings.deutsch"};
    const SettingRange& r = Settings::Range(id);
    // Clamped before it is used as an index, so a stray value cannot read past a table that covers
    // the range: with a range of 0 to 2, 7 becomes 2.
    const int at = std::clamp(value, r.minimum, r.maximum);
    switch (id) {
        case Settings::FieldOfView: return {{}, std::to_string(at) + "\u00b0"};
        case Settings::AimToggle: return {at ? "settings.toggle" : "settings.hold", {}};
        case Settings::CrosshairShape: return {kShapes[at], {}};
        case Settings::CrosshairColour: return {kColours[at], {}};
        case Settings::TextSize: return {{}, kTextSizes[at]};
        // 0 stands for no number of its own and reads as "settings.display"; 60 gives
        // "settings.fps" with 60 as its number.
        case Settings::FrameRateCap: return at ? Value{"settings.fps", std::to_string(at)} : Value{"settings.display", {}};
        case Settings::Language: return {kLanguages[at], {}};
        default:
            // Settings without a case above are told apart by their range: 0 to 1 reads as on or
            // off, anything else as a percentage.
            if (r.minimum == 0 && r.maximum == 1) return {at ? "settings.on" : "settings.off", {}};
            return {{}, std::to_string(at) + "%"};
    }
}

std::string SettingsPanel::Shown(Settings::Id id, int value) {
    const Value v = Words(id, value);
    return v.key.empty() ? v.number : platform::Texts::Fill(platform::Texts::English(v.key), {{"n", v.number}});
}

namespace {

void Show(engine::Text& t, const SettingsPanel::Value& v) {
    if (v.key.empty()) {
        // A key row goes from the prompt back to a plain name, so the prompt's text key has to be
        // dropped or the text would still carry it.
        t.keys.clear();
        t.text = v.number;
    } else {
        platform::Texts::Set(t, v.key, v.number.empty() ? engine::TextValues{} : engine::TextValues{{"n", v.number}});
    }
}

}  // namespace

void SettingsPanel::Update() {
    for (const Tab& tab : tabs) {
        engine::Button* button = tab.button.Get();
        const engine::SceneObject* page = tab.page.Get();
        if (button && page) button->color = page->ownActive() ? engine::Color(1.0f, 0.78f, 0.2f) : engine::Color::White();
    }
    for (const ValueRow& row : values)
        if (engine::Text* t = row.value.Get()) Show(*t, Words(row.id, Settings::Get(row.id)));
    // Empty when nothing is awaited, and then equal to no row's action, so each row shows its
    // name. Otherwise RebindingPad decides which of the two lists shows the prompt.
    const std::optional<KeyAction> awaited = Settings::Rebinding();
    for (const KeyRow& row : keys)
        if (engine::Text* t = row.key.Get())
            Show(*t, awaited == row.action && !Settings::RebindingPad()
                         ? Value{"settings.pressKey", {}}
                         : Value{{}, std::string(Settings::KeyName(Settings::Key(row.action)))});
    for (const KeyRow& row : pads)
        if (engine::Text* t = row.key.Get())
            Show(*t, awaited == row.action && Settings::RebindingPad()
                         ? Value{"settings.press", {}}
                         : Value{{}, std::string(Settings::PadButtonName(Settings::PadButton(row.action)))});
}

void RegisterSettingsOperations() {
    using engine::OpResult;
    using engine::Operations;
    Operations::BindStatic("Settings.Change", std::function<OpResult(int, int)>([](int id, int steps) {
        // The id arrives as a plain int, so it is checked before the cast; IdCount itself is
        // already out of range.
        if (id < 0 || id >= Settings::IdCount) return OpResult::Fail("no setting " + std::to_string(id));
        Settings::Change(static_cast<Settings::Id>(id), steps);
        return OpResult::Ok();
    }));
    // The key's button and the pad's wait for the same actions.
    auto rebind = [](bool pad) {
        // pad is captured by value because the returned function outlives this call.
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
