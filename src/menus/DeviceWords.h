#pragma once
// A text that speaks of the device in the player's hands: one wording for
// mouse and keys, one for a game controller, one for touch. In every wording
// an action's name in braces ("{Forward}", "{Reload}", "{Fire}", ...) reads
// as the key bound to that action now, so the text follows a rebinding.
// The words go to the Text on the same object as it is enabled and whenever
// what they depend on changes (checked every frame, rewritten only then, so a
// steady frame allocates nothing).
#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneObject.h"
#include "platform/settings/Settings.h"

enum class InputDevice { KeysAndMouse, Pad, Touch };

// A phone speaks of touch; elsewhere the device used last: a game controller
// plugged in or touched since the mouse last moved or a key went down, then a
// finger seen on the screen, else the mouse and keys.
InputDevice CurrentInputDevice();

class DeviceWords : public engine::Component {
public:
    std::string keys;   // mouse and keys
    std::string pad;    // a game controller
    std::string touch;  // a touch screen
    // Words after the device's own: `tail`, or `tailWhileShown` while the
    // object `shownWith` is switched on (its own flag: a level's clock).
    std::string tail;
    std::string tailWhileShown;
    engine::Ref<engine::SceneObject> shownWith;

    void OnEnable() override;
    void Update() override;

    // The words for a device as they read now.
    std::string Compose(InputDevice device) const;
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
