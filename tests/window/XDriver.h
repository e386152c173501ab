#pragma once
// A person at the X server, for the window tests: pointer moves, button and key
// presses and a window manager's close request, sent through XTest. Kept apart
// so that Xlib's macros never meet the game's headers.
#include <memory>
#include <string>

struct SDL_Window;

namespace testsupport {

class XDriver {
public:
    // Null, with the reason, when there is no X display with XTest.
    static std::unique_ptr<XDriver> Connect(std::string& why);
    ~XDriver();
    XDriver(const XDriver&) = delete;
    XDriver& operator=(const XDriver&) = delete;

    void MoveTo(int screenX, int screenY);
    void MoveBy(int dx, int dy);
    void Button(int button, bool down);
    // A key by its X name ("w", "1", "Escape").
    void Key(const std::string& name, bool down);
    // Waits until the server has handled everything sent so far.
    void Sync();
    // What a window manager sends when the player closes the window; false if it is no X window.
    bool AskToClose(SDL_Window* window);

private:
    XDriver() = default;
    void* display_ = nullptr;
};

}  // namespace testsupport
