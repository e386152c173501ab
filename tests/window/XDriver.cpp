/*
 * Acts on a window from outside, over a separate X connection that Connect opens and the
 * destructor closes. The pointer, button and key calls queue a fake XTest event with no delay and
 * flush it, so they return before the server has necessarily handled it; Sync is the call that
 * waits. AskToClose fakes no input: it sends a client message straight to the window.
 */
#include "window/XDriver.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>

namespace testsupport {
namespace {
Display* Of(void* display) { return static_cast<Display*>(display); }
}  // namespace

std::unique_ptr<XDriver> XDriver::Connect(std::string& why) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        why = "no X display (CTest runs these under xvfb-run)";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        why = std::string("cannot reach the X display ") + name;
        return nullptr;
    }
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        XCloseDisplay(display);
        why = "the X server has no XTest";
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it. Only a checked, open
    // display is stored, which lets the destructor close it without a null test.
    std::unique_ptr<XDriver> driver(new XDriver);
    driver->display_ = display;
    return driver;
}

XDriver::~XDriver() { XCloseDisplay(Of(display_)); }

void XDriver::MoveTo(int screenX, int screenY) {
    // Screen -1 means the one the pointer is on now.
    XTestFakeMotionEvent(Of(display_), -1, screenX, screenY, 0);
    XFlush(Of(display_));
}

void XDriver::MoveBy(int dx, int dy) {
    XTestFakeRelativeMotionEvent(Of(display_), dx, dy, 0);
    XFlush(Of(display_));
}

void XDriver::Button(int button, bool down) {
    XTestFakeButtonEvent(Of(display_), static_cast<unsigned>(button), down ? True : False, 0);
    XFlush(Of(display_));
}

void XDriver::Key(const std::string& name, bool down) {
    const KeyCode code = XKeysymToKeycode(Of(display_), XStringToKeysym(name.c_str()));
    XTestFakeKeyEvent(Of(display_), code, down ? True : False, 0);
    XFlush(Of(display_));
}

void XDriver::Sync() { XSync(Of(display_), False); }

bool XDriver::AskToClose(SDL_Window* sdlWindow) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be filled in before the
    // query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    const Window window = info.info.x11.window;
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(Of(display_), "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(Of(display_), "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window.
    XSendEvent(Of(display_), window, False, NoEventMask, &close);
    XFlush(Of(display_));
    return true;
}

}  // namespace testsupport
