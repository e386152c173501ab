#include "menus/DeviceWords.h"

#include "platform/device/Device.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"

using platform::KeyAction;
using platform::Settings;

InputDevice CurrentInputDevice() {
    if (platform::Device::Platform() == platform::PlatformKind::Android) return InputDevice::Touch;
    const platform::InputFrame& in = platform::Input::Current();
    if (in.padConnected && in.padInHand) return InputDevice::Pad;
    if (in.touchSeen) return InputDevice::Touch;
    return InputDevice::KeysAndMouse;
}

std::string DeviceWords::WithKeys(std::string_view words) {
    std::string out;
    out.reserve(words.size());
    size_t at = 0;
    while (at < words.size()) {
        const size_t open = words.find('{', at);
        const size_t close = open == std::string_view::npos ? open : words.find('}', open);
        if (close == std::string_view::npos) {
            out += words.substr(at);
            break;
        }
        out += words.substr(at, open - at);
        const std::string_view name = words.substr(open + 1, close - open - 1);
        bool known = false;
        for (int a = 0; a < static_cast<int>(KeyAction::Count) && !known; ++a) {
            const auto action = static_cast<KeyAction>(a);
            if (Settings::ActionName(action) != name) continue;
            out += Settings::KeyName(Settings::Key(action));
            known = true;
        }
        if (!known) out += words.substr(open, close - open + 1);  // not an action: kept as written
        at = close + 1;
    }
    return out;
}

std::string DeviceWords::Compose(InputDevice device) const {
    const std::string& own = device == InputDevice::Pad ? pad : device == InputDevice::Touch ? touch : keys;
    const engine::SceneObject* clock = shownWith.Get();
    const std::string& after = clock && clock->ownActive() ? tailWhileShown : tail;
    std::string words = WithKeys(own);
    if (!after.empty()) words += (words.empty() ? "" : " ") + WithKeys(after);
    return words;
}

DeviceWords::Reading DeviceWords::Read() const {
    Reading r;
    r.device = CurrentInputDevice();
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a)
        r.keys[static_cast<size_t>(a)] = Settings::Key(static_cast<KeyAction>(a));
    const engine::SceneObject* clock = shownWith.Get();
    r.shown = clock && clock->ownActive();
    return r;
}

void DeviceWords::Write() {
    written_ = Read();
    fresh_ = true;
    if (auto* text = sceneObject()->GetComponent<engine::Text>()) text->text = Compose(written_.device);
}

void DeviceWords::OnEnable() { Write(); }

void DeviceWords::Update() {
    if (!fresh_ || !(Read() == written_)) Write();
}
