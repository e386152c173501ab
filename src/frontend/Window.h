#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context (OpenGL ES 3.0 where
// the driver refuses that), high-DPI aware, vsync on, resizable, with a
// fullscreen switch and the game's icon.
#include <string>

struct SDL_Window;

namespace frontend {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with the reason when neither context can be had: what was asked
    // and what the driver said to each.
    bool Open(const std::string& title, int width, int height, bool fullscreen, std::string& error);
    bool es() const { return es_; }  // the context is OpenGL ES 3.0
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
    bool es_ = false;
};

// An error the player must see: a message box on the display (blocks until it
// is dismissed); false when none could be shown.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace frontend
