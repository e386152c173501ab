#pragma once
// Device services the game reaches outside the engine: vibration, the
// platform it reports, opening links and quitting. The desktop build vibrates
// nowhere but tells the platform events ("vibrate 100") so tests and the
// console can see it.
#include <memory>
#include <string>

namespace platform {

enum class PlatformKind { Desktop, Android };

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

class DesktopDevice : public IDevice {
public:
    void Vibrate(int milliseconds) override;
};

class Device {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    static void Vibrate(int milliseconds);
    static int VibrationCount();  // vibrations asked for since the process state was reset
    static PlatformKind Platform();
    static void SetPlatform(PlatformKind kind);
    static void Use(std::unique_ptr<IDevice> device);
};

}  // namespace platform
