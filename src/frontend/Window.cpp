#include "frontend/Window.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "frontend/OwnFile.h"
#include "platform/engine/Debug.h"
#include "platform/text/Texts.h"

namespace frontend {
namespace {

struct ContextKind {
    const char* name;
    int major, minor, profile;
};
// The shaders keep to what both accept; ES is what a driver without desktop 3.3 still tends to offer.
constexpr ContextKind kDesktop{"OpenGL 3.3 core", 3, 3, SDL_GL_CONTEXT_PROFILE_CORE};
constexpr ContextKind kEs{"OpenGL ES 3.0", 3, 0, SDL_GL_CONTEXT_PROFILE_ES};

// The icon the desktop shows for the installed game, on the window too. Without it the window has none.
void SetIcon(SDL_Window* window) {
    const auto file = FindOwnFile("icons/zombietown.svg");
    SDL_RWops* in = file ? SDL_RWFromFile(file->c_str(), "rb") : nullptr;
    SDL_Surface* icon = in ? IMG_LoadSizedSVG_RW(in, 64, 64) : nullptr;
    if (in) SDL_RWclose(in);
    if (!icon) {
        engine::Debug::LogWarning(file ? "the window has no icon: " + file->string() + ": " + IMG_GetError()
                                       : std::string("the window has no icon: icons/zombietown.svg not found"));
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The desktop's preferred languages, most preferred first, for the words on screen to follow; without
// a list from SDL the game reads the environment's.
void TellPreferredLanguages() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return;
    std::vector<std::string> languages;
    for (const SDL_Locale* l = locales; l->language; ++l) languages.emplace_back(l->language);
    SDL_free(locales);
    if (!languages.empty()) platform::Texts::SetSystemLanguages(std::move(languages));
}

}  // namespace

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

bool Window::Open(const std::string& title, int width, int height, bool fullscreen, std::string& error) {
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (fullscreen ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
    std::string said;
    for (const ContextKind& kind : {kDesktop, kEs}) {
        // A window's pixel format can depend on the context asked for, so each try gets a window of its own.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            es_ = kind.profile == SDL_GL_CONTEXT_PROFILE_ES;
            if (es_) engine::Debug::Log("the window draws with OpenGL ES 3.0 (" + said + ")");
            break;
        }
        said += std::string(said.empty() ? "" : "; ") + kind.name + ": " + SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        error = "asked the driver for " + std::string(kDesktop.name) + ", then " + kEs.name + "; it said: " + said;
        return false;
    }
    fullscreen_ = fullscreen;
    SetIcon(window_);
    TellPreferredLanguages();
    // Vsync paces the frames; without it the loop still keeps game time right.
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    return true;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::SetFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void Window::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::CaptureMouse(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

bool ShowErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace frontend
