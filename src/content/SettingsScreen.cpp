#include "content/SettingsScreen.h"

#include <cctype>
#include <string>

#include "menus/SettingsPanel.h"
#include "platform/engine/Engine.h"

namespace content {

namespace {

using platform::KeyAction;
using platform::Settings;

constexpr Color kBackdrop{0.02f, 0.03f, 0.02f, 0.92f};
constexpr float kRowHeight = 62;
constexpr float kFirstRow = 130;

struct ValueLine {
    Settings::Id id;
    const char* caption;
};
constexpr ValueLine kValueLines[] = {
    {Settings::MouseSensitivity, "LOOK SPEED"}, {Settings::InvertLook, "INVERT LOOK"},
    {Settings::FieldOfView, "FIELD OF VIEW"},   {Settings::MasterVolume, "VOLUME"},
    {Settings::MusicVolume, "MUSIC"},           {Settings::EffectsVolume, "EFFECTS"},
    {Settings::Fullscreen, "FULLSCREEN"},
};

float RowY(int row) { return kFirstRow + kRowHeight * static_cast<float>(row); }

}  // namespace

SceneObject* BuildSettingsScreen(SceneObject* returnTo) {
    SceneObject* panel = Panel("SettingsScreen", nullptr, kBackdrop);
    Label("SettingsTitle", panel, {340, 30, 600, 80}, "SETTINGS", Color::White(), 52);
    auto* shown = panel->AddComponent<SettingsPanel>();

    int row = 0;
    for (const ValueLine& line : kValueLines) {
        const float y = RowY(row++);
        const std::string id = std::to_string(static_cast<int>(line.id));
        Label(std::string("SettingCaption") + id, panel, {150, y, 400, 50}, line.caption, Color::White(), 30);
        PushButton("SettingLess" + id, panel, {560, y, 60, 50}, "Settings.Change",
                   {static_cast<long long>(line.id), -1LL}, "-");
        engine::Text* value = Label("SettingValue" + id, panel, {630, y, 140, 50}, "", Color(1, 0.85f, 0.2f), 30);
        PushButton("SettingMore" + id, panel, {780, y, 60, 50}, "Settings.Change",
                   {static_cast<long long>(line.id), 1LL}, "+");
        shown->values.push_back({line.id, value});
    }
    row = 0;
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a) {
        const auto action = static_cast<KeyAction>(a);
        const float y = RowY(row++);
        const std::string name(Settings::ActionName(action));
        std::string caption = name;
        for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Label("KeyCaption" + name, panel, {860, y, 190, 50}, caption, Color::White(), 28);
        engine::Button* key =
            PushButton("KeyButton" + name, panel, {1060, y, 170, 50}, "Settings.Rebind", {static_cast<long long>(a)}, "");
        shown->keys.push_back({action, key->sceneObject()->AddComponent<engine::Text>()});
        shown->keys.back().key->rect = key->rect;
    }
    engine::Button* back = PushButton("SettingsBackButton", panel, {550, 600, 180, 64}, "", {}, "BACK");
    back->setsActive = {{panel, false}};
    if (returnTo) back->setsActive.push_back({returnTo, true});
    Layer(panel, engine::ModalLayer::Kind::Dialog, back, back);
    panel->SetActive(false);
    return panel;
}

}  // namespace content
