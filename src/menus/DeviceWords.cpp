/*
 * Picks a wording for the input device in use and fills in the bound keys' names. Read takes a
 * snapshot of the device, the bindings and the clock's state, and Write stores it and sets the
 * text from it. Update compares a new snapshot with the stored one and calls Write on a
 * difference.
 */
#include "menus/DeviceWords.h"

#include "platform/device/Device.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/text/Texts.h"

using platform::KeyAction;
using platform::Settings;

InputDevice CurrentInputDevice() {
    if (platform::Device::Platform() == platform::PlatformKind::Android) return InputDevice::Touch;
    const platform::InputFrame& in = platform::Input::Current();
    // The controller is tested before touch, so a pad in hand wins even after a finger was seen on
    // the screen.
    if (in.padConnected && in.padInHand) return InputDevice::Pad;
    if (in.touchSeen) return InputDevice::Touch;
    return InputDevice::KeysAndMouse;
}

engine::TextValues DeviceWords::KeyNames() {
    engine::TextValues names;
    names.reserve(static_cast<size_t>(KeyAction::Count));
    for (int a = 0; a < static_cast<int>(KeyAction::Count); ++a) {
        const auto action = static_cast<KeyAction>(a);
        names.emplace_back(Settings::ActionName(action), Settings::KeyName(Settings::Key(action)));
    }
    return names;
}

std::string DeviceWords::WithKeys(std::string_view words) { return platform::Texts::Fill(words, KeyNames()); }

std::vector<std::string> DeviceWords::KeysFor(InputDevice device, bool clockShown) const {
    std::vector<std::string> out = device == InputDevice::Pad ? pad : device == InputDevice::Touch ? touch : keys;
    // Falls back before the tail is added, so a tail alone does not count as a wording. With pad
    // empty, keys holding a and tail b, a pad without the clock gets a, b.
    if (out.empty()) out = keys;
    const std::string& after = clockShown ? tailWhileShown : tail;
    if (!after.empty()) out.push_back(after);
    return out;
}

std::string DeviceWords::Compose(InputDevice device) const {
    const engine::SceneObject* clock = shownWith.Get();
    return platform::Texts::Words("en", KeysFor(device, clock && clock->ownActive()), KeyNames());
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
    // Stored even when the object has no Text, which keeps Update from trying again every frame.
    written_ = Read();
    fresh_ = true;
    if (auto* text = sceneObject()->GetComponent<engine::Text>())
        platform::Texts::Set(*text, KeysFor(written_.device, written_.shown), KeyNames());
}

void DeviceWords::OnEnable() { Write(); }

void DeviceWords::Update() {
    if (!fresh_ || !(Read() == written_)) Write();
}
