#pragma once
// A text that speaks of the device in the player's hands: one wording for
// mouse and keys, one for a game controller, one for touch, each the words of
// text keys (platform/text/Texts.h). In every wording an action's name in
// braces ("{Forward}", "{Reload}", "{Fire}", ...) reads as the key bound to
// that action now, so the text follows a rebinding.
// The words go to the Text on the same object as it is enabled and whenever
// what they depend on changes (checked every frame, rewritten only then, so a
// steady frame allocates nothing).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/settings/Settings.h"

enum class InputDevice { KeysAndMouse, Pad, Touch };

// A phone speaks of touch; elsewhere the device used last: a game controller
// plugged in or touched since the mouse last moved or a key went down, then a
// finger seen on the screen, else the mouse and keys.
InputDevice CurrentInputDevice();

class DeviceWords : public engine::Component {
public:
    // Text keys, their words in this order.
    std::vector<std::string> keys;   // mouse and keys
    std::vector<std::string> pad;    // a game controller
    std::vector<std::string> touch;  // a touch screen
    // Words after the device's own: `tail`, or `tailWhileShown` while the
    // object `shownWith` is switched on (its own flag: a level's clock).
    std::string tail;
    std::string tailWhileShown;
    engine::Ref<engine::SceneObject> shownWith;

    void OnEnable() override;
    void Update() override;

    // The keys of a device's wording, with or without the clock.
    std::vector<std::string> KeysFor(InputDevice device, bool clockShown) const;
    // The words for a device as they read now, in English.
    std::string Compose(InputDevice device) const;
    // The keys' names the wordings' braces read as.
    static engine::TextValues KeyNames();
    // "{Forward}" and the like replaced by the bound keys' names.
    static std::string WithKeys(std::string_view words);

private:
    struct Reading {
        InputDevice device = InputDevice::KeysAndMouse;
        std::array<int, static_cast<size_t>(platform::KeyAction::Count)> keys{};
        bool shown = false;
        bool operator==(const Reading&) const = default;
    };
    Reading Read() const;
    void Write();
    Reading written_;
    bool fresh_ = false;
};
