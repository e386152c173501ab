#pragma once
// The settings panel: each setting's value and each action's key shown on the
// panel's texts while it is open, each action's key and pad button, and the
// word the panel shows while a key or a pad button is awaited, and which
// page's tab is lit. The buttons
// beside them change the settings through the operations "Settings.Change"
// (setting, steps), "Settings.Rebind" (action) and "Settings.RebindPad" (action).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"
#include "platform/settings/Settings.h"

class SettingsPanel : public engine::Component {
public:
    struct ValueRow {
        platform::Settings::Id id;
        engine::Ref<engine::Text> value;
    };
    struct KeyRow {
        platform::KeyAction action;
        engine::Ref<engine::Text> key;
    };
    std::vector<ValueRow> values;
    std::vector<KeyRow> keys;
    std::vector<KeyRow> pads;  // each action's pad button
    struct Tab {
        engine::Ref<engine::SceneObject> page;
        engine::Ref<engine::Button> button;
    };
    std::vector<Tab> tabs;  // the page each tab shows: the tab of the page on show is lit

    void Update() override;
    // What a setting's value reads as: a text key (its words filled with the number as {n}), or a
    // number alone (degrees, percent) that reads the same in every language.
    struct Value {
        std::string key;
        std::string number;
    };
    static Value Words(platform::Settings::Id id, int value);
    // The same in English: "ON"/"OFF", degrees, percent, frames a second or the choice's name.
    static std::string Shown(platform::Settings::Id id, int value);
};

void RegisterSettingsOperations();
