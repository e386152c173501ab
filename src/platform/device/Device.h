#pragma once
// Device services the game reaches outside the engine: vibration, the
// platform it reports, opening links and quitting. The desktop build vibrates
// nowhere but tells the platform events ("vibrate 100") so tests and the
// console can see it; it opens http and https links in the system browser
// (only when handing off to the system is on) and tells every link as
// "open URL"; quitting is told as "quit" and ends the run.
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class PlatformKind { Desktop, Android };

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual void Vibrate(int milliseconds) = 0;
    // Only links that passed Device::OpenURL's check arrive here.
    virtual void OpenURL(const std::string& url) = 0;
    virtual void Quit() = 0;
};

class DesktopDevice : public IDevice {
public:
    void Vibrate(int milliseconds) override;
    void OpenURL(const std::string& url) override;
    void Quit() override;
};

class Device {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    static void Vibrate(int milliseconds);
    static int VibrationCount();  // vibrations asked for since the process state was reset
    static PlatformKind Platform();
    static void SetPlatform(PlatformKind kind);
    static void Use(std::unique_ptr<IDevice> device);

    // Opens an http or https link in the system browser; anything else gets
    // an error line and opens nothing. False when refused.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableLink(std::string_view url);

    // Asks the application to end; whoever runs the frame loop stops at the
    // next chance (QuitRequested stays true for the rest of the process).
    static void Quit();
    static bool QuitRequested();

    // Whether the desktop hands links and notifications to the system
    // (browser, user service manager). Off in a fresh process state, so tests
    // and headless runs never reach outside the game.
    static void SetSystemHandOff(bool enabled);
    static bool SystemHandOff();
};

}  // namespace platform
