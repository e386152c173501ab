#include "platform/device/Device.h"

#include <string>

#include "platform/engine/Events.h"

namespace platform {
namespace {
struct State {
    std::unique_ptr<IDevice> device = std::make_unique<DesktopDevice>();
    int vibrations = 0;
    PlatformKind kind = PlatformKind::Desktop;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void Device::ResetForNewProcess() {
    S().device = std::make_unique<DesktopDevice>();
    S().vibrations = 0;
    S().kind = PlatformKind::Desktop;
}

void DesktopDevice::Vibrate(int milliseconds) { engine::Events::Emit("vibrate", std::to_string(milliseconds)); }

void Device::Vibrate(int milliseconds) {
    ++S().vibrations;
    S().device->Vibrate(milliseconds);
}

int Device::VibrationCount() { return S().vibrations; }
PlatformKind Device::Platform() { return S().kind; }
void Device::SetPlatform(PlatformKind kind) { S().kind = kind; }
void Device::Use(std::unique_ptr<IDevice> device) {
    if (device) S().device = std::move(device);
}

}  // namespace platform
