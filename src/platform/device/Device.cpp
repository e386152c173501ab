/*
 * Keeps one process-wide state behind the static Device calls and passes vibrations, links and
 * quitting on to the installed IDevice, a DesktopDevice at first. A link is checked before the
 * device sees it. The desktop device turns each request into a platform event and starts a program
 * only for links, while hand-off is on. The state is used without a lock, so calls must not
 * overlap on different threads.
 */
#include "platform/device/Device.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/device/ProcessLauncher.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Events.h"

namespace platform {
namespace {
struct State {
    std::unique_ptr<IDevice> device = std::make_unique<DesktopDevice>();
    int vibrations = 0;
    PlatformKind kind = PlatformKind::Desktop;
    bool quitRequested = false;
    bool handOff = false;
};
State& S() {
    static State s;
    return s;
}

constexpr size_t kMaxLinkLength = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return p == std::tolower(static_cast<unsigned char>(t)); });
}
}  // namespace

// Replacing the state also destroys a device given to Use and brings back a DesktopDevice.
void Device::ResetForNewProcess() { S() = State{}; }

void DesktopDevice::Vibrate(int milliseconds) { engine::Events::Emit("vibrate", std::to_string(milliseconds)); }

void DesktopDevice::OpenURL(const std::string& url) {
    engine::Events::Emit("open", url);
    if (!Device::SystemHandOff()) return;
    // A good result means only that xdg-open was started, not that a page opened.
    const LaunchResult r = LaunchDetached({"xdg-open", url});
    if (!r.ok) engine::Debug::LogError("Could not start the browser for " + url + ": " + r.reason);
}

void DesktopDevice::Quit() { engine::Events::Emit("quit", ""); }

void Device::Vibrate(int milliseconds) {
    ++S().vibrations;
    S().device->Vibrate(milliseconds);
}

int Device::VibrationCount() { return S().vibrations; }
PlatformKind Device::Platform() { return S().kind; }
void Device::SetPlatform(PlatformKind kind) { S().kind = kind; }
void Device::Use(std::unique_ptr<IDevice> device) {
    // Null is ignored, so the pointer that Vibrate, OpenURL and Quit use unchecked stays set.
    if (device) S().device = std::move(device);
}

bool Device::IsOpenableLink(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else return false;
    if (rest.empty() || rest.front() == '/' || url.size() > kMaxLinkLength) return false;
    // A space or control character is never part of a link; a browser would guess at it.
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool Device::OpenURL(std::string_view url) {
    if (!IsOpenableLink(url)) {
        engine::Debug::LogError("Refused to open the link \"" + std::string(url.substr(0, 200)) +
                                "\": only http and https links are opened");
        return false;
    }
    S().device->OpenURL(std::string(url));
    return true;
}

void Device::Quit() {
    if (S().quitRequested) return;
    // Set before the device is told, so a repeated request, even from inside the device's own
    // Quit, returns above.
    S().quitRequested = true;
    S().device->Quit();
}

bool Device::QuitRequested() { return S().quitRequested; }
void Device::SetSystemHandOff(bool enabled) { S().handOff = enabled; }
bool Device::SystemHandOff() { return S().handOff; }

}  // namespace platform
