#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, high-DPI aware,
// vsync on, resizable, with a fullscreen switch.
#include <string>

struct SDL_Window;

namespace frontend {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when there is no display or no OpenGL 3.3.
    bool Open(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    void Swap();
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void DrawableSize(int& width, int& height) const;  // pixels
    void WindowSize(int& width, int& height) const;    // screen units, as mouse events come
    void CaptureMouse(bool captured);
    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool captured_ = false;
};

}  // namespace frontend
