/*
 * Builds the settings screen as one closed panel and returns it for the caller to open. Three
 * pages of values come from a table, and a fourth lists the controls; tabs switch between them
 * through setsActive lists. The buttons carry numbers to shared handlers: a setting's id with a
 * step of -1 or 1, or an action's number. The SettingsPanel component collects the value and key
 * texts, which are built empty, and the tabs.
 */
#include "content/SettingsScreen.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "menus/SettingsPanel.h"
#include "platform/engine/Engine.h"

namespace content {

namespace {

using platform::KeyAction;
using platform::Settings;

constexpr Color kBackdrop{0.02f, 0.03f, 0.02f, 0.92f};
constexpr float kRowHeight = 62;
constexpr float kFirstRow = 160;

// One row of a page. The id also goes into the row's object names, so a setting listed twice would
// give two sets of objects the same names.
struct ValueLine {
    Settings::Id id;
    const char* caption;  // text key
};
struct ValuePage {
    const char* name;  // of the page's object and its tab: "SettingsPage" + name, "SettingsTab" + name
    const char* tab;  // text key of its tab's caption
    std::vector<ValueLine> lines;
};
// The order here is the order on screen, for tabs and rows alike, and the first page is the one
// that shows when the screen is first opened. A new line needs no other code in this builder.
const ValuePage kValuePages[] = {
    {"General", "settings.tab.general",
     {{Settings::MouseSensitivity, "settings.mouseSensitivity"}, {Settings::InvertLook, "settings.invertLook"},
      {Settings::FieldOfView, "settings.fieldOfView"}, {Settings::MasterVolume, "settings.masterVolume"},
      {Settings::MusicVolume, "settings.musicVolume"}, {Settings::EffectsVolume, "settings.effectsVolume"},
      {Settings::Fullscreen, "settings.fullscreen"}, {Settings::Language, "settings.language"}}},
    {"Aim", "settings.tab.aim",
     {{Settings::PadLookSpeed, "settings.padLookSpeed"}, {Settings::PadInvertLook, "settings.padInvertLook"},
      {Settings::AimLookSpeed, "settings.aimLookSpeed"}, {Settings::AimToggle, "settings.aimToggle"},
      {Settings::PadAimAssist, "settings.padAimAssist"}, {Settings::MouseAimAssist, "settings.mouseAimAssist"},
      {Settings::CrosshairShape, "settings.crosshairShape"}, {Settings::CrosshairSize, "settings.crosshairSize"},
      {Settings::CrosshairColour, "settings.crosshairColour"}}},
    {"Screen", "settings.tab.screen",
     {{Settings::Vsync, "settings.vsync"}, {Settings::FrameRateCap, "settings.frameRateCap"},
      {Settings::Captions, "settings.captions"}, {Settings::TextSize, "settings.textSize"}, {Settings::ReducedMotion, "settings.reducedMotion"},
      {Settings::Torch, "settings.torch"}}},
};
constexpr float kRowsSpan = 470;  // from the first row's top to the last row's

// Rows 62 apart, closer on a page with more of them.
float RowY(int row, size_t rows) {
    // Up to seven rows keep the full 62. Eight get 470 / 8 = 58.75 and nine about 52.2, which puts
    // the ninth row's top near 578, clear of the Back button at 632.
    const float step = std::min(kRowHeight, kRowsSpan / static_cast<float>(rows));
    return kFirstRow + step * static_cast<float>(row);
}

// The controls page: every action with its key (or mouse button) and its pad button, in two columns.
// Each action's caption is the text key "settings.action." + its name with a small first letter.
std::string ActionCaptionKey(KeyAction action) {
    std::string name(Settings::ActionName(action));
    // Works for names that start with a plain capital letter: "Fire" would become "fire". An empty
    // name must not get here.
    name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return "settings.action." + name;
}
// Two columns of this many rows hold 22 actions. A 23rd would get row 0 of the right column again
// and cover the action already there.
constexpr int kControlRows = 11;
// The eleventh row starts at 168 + 390 = 558 and ends at 592, above the Back button.
constexpr float kControlRowHeight = 39;
constexpr float kControlFirstRow = 168;

void ControlsPage(SceneObject* page, SettingsPanel* shown) {
    Label("ControlsKeysHeading", page, {250, 136, 170, 30}, Words{"settings.keys"}, Color(0.7f, 0.7f, 0.7f), 20);
    Label("ControlsPadHeading", page, {430, 136, 100, 30}, Words{"settings.pad"}, Color(0.7f, 0.7f, 0.7f), 20);
    // Follows the order of the enum, and the same number goes to the handlers, so both buttons of
    // a row refer to the same action.
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a) {
        const auto action = static_cast<KeyAction>(a);
        const float x = a < kControlRows ? 0 : 640;
        const float y = kControlFirstRow + kControlRowHeight * static_cast<float>(a % kControlRows);
        const std::string name(Settings::ActionName(action));
        Label("KeyCaption" + name, page, {x + 40, y, 200, 34}, Words{ActionCaptionKey(action)}, Color::White(), 24);
        engine::Button* key =
            PushButton("KeyButton" + name, page, {x + 250, y, 170, 34}, "Settings.Rebind", {static_cast<long long>(a)}, "");
        // The button is made with an empty caption, and a text of its own is added to its object,
        // so the panel can show the current key there.
        shown->keys.push_back({action, key->sceneObject()->AddComponent<engine::Text>()});
        // The new text does not take over the button's area by itself, so the rectangle is copied
        // to it.
        shown->keys.back().key->rect = key->rect;
        shown->keys.back().key->fontSize = 24;
        // Gets the same action number as the key button; the handler's name alone tells a pad
        // binding from a key binding.
        engine::Button* pad = PushButton("PadButton" + name, page, {x + 430, y, 100, 34}, "Settings.RebindPad",
                                         {static_cast<long long>(a)}, "");
        shown->pads.push_back({action, pad->sceneObject()->AddComponent<engine::Text>()});
        shown->pads.back().key->rect = pad->rect;
        shown->pads.back().key->fontSize = 24;
    }
}

}  // namespace

// returnTo is the object to show again when Back is pressed, or null if nothing was hidden to open
// this screen.
SceneObject* BuildSettingsScreen(SceneObject* returnTo) {
    SceneObject* panel = Panel("SettingsScreen", nullptr, kBackdrop);
    Label("SettingsTitle", panel, {340, 20, 600, 70}, Words{"common.settings"}, Color::White(), 48);
    auto* shown = panel->AddComponent<SettingsPanel>();

    // Pages, one shown at a time, chosen by the tabs under the title.
    std::vector<SceneObject*> pages;
    std::vector<std::pair<std::string, const char*>> tabs;
    for (const ValuePage& page : kValuePages) {
        SceneObject* holder = Object(std::string("SettingsPage") + page.name, panel);
        pages.push_back(holder);
        tabs.emplace_back(page.name, page.tab);
        // The distance between two rows less a gap of 6, but no more than 50. Nine rows give about
        // 46; eight would give 52.75 and are held to 50.
        const float height = std::min(50.0f, RowY(1, page.lines.size()) - RowY(0, page.lines.size()) - 6);
        int row = 0;
        for (const ValueLine& line : page.lines) {
            const float y = RowY(row++, page.lines.size());
            const std::string id = std::to_string(static_cast<int>(line.id));
            Label(std::string("SettingCaption") + id, holder, {150, y, 400, height}, Words{line.caption}, Color::White(), 30);
            PushButton("SettingLess" + id, holder, {560, y, 60, height}, "Settings.Change",
                       {static_cast<long long>(line.id), -1LL}, "-");
            // Empty until the panel writes the setting's value; the entry added below tells it
            // which setting belongs to which text.
            engine::Text* value =
                Label("SettingValue" + id, holder, {630, y, 140, height}, "", Color(1, 0.85f, 0.2f), 30);
            PushButton("SettingMore" + id, holder, {780, y, 60, height}, "Settings.Change",
                       {static_cast<long long>(line.id), 1LL}, "+");
            shown->values.push_back({line.id, value});
        }
        // The first page stays on and each later one is switched off, which matches the state
        // after a press on the first tab.
        if (pages.size() > 1) holder->SetActive(false);
    }
    SceneObject* controls = Object("SettingsPageControls", panel);
    // Pages and tabs are matched by index below, so both lists must grow together and in the same
    // order.
    pages.push_back(controls);
    tabs.emplace_back("Controls", "settings.tab.controls");
    for (size_t i = 0; i < pages.size(); ++i) {
        // Tabs are 240 wide and 260 apart, so the fourth runs from 910 to 1150; a fifth would pass
        // the right edge of a canvas 1280 wide.
        engine::Button* tab = PushButton("SettingsTab" + tabs[i].first, panel,
                                         {130 + 260 * static_cast<float>(i), 92, 240, 42}, "", {}, Words{tabs[i].second});
        // Each tab lists all the pages, its own as true and the others as false, so one press
        // gives the right state whichever page was showing. This needs the full list of pages,
        // hence the separate loop.
        for (size_t j = 0; j < pages.size(); ++j) tab->setsActive.push_back({pages[j], i == j});
        shown->tabs.push_back({pages[i], tab});
    }
    ControlsPage(controls, shown);
    controls->SetActive(false);
    engine::Button* back = PushButton("SettingsBackButton", panel, {550, 632, 180, 60}, "", {}, Words{"common.back"});
    back->setsActive = {{panel, false}};
    // Added after the entry that hides the panel, and left out for null, so the list never holds
    // an empty target.
    if (returnTo) back->setsActive.push_back({returnTo, true});
    Layer(panel, engine::ModalLayer::Kind::Dialog, back, back);
    panel->SetActive(false);
    return panel;
}

}  // namespace content
