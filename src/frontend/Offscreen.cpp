/*
 * Makes an OpenGL context with no window and a framebuffer to draw into, then turns what was drawn
 * into a PNG. Open must succeed first; it leaves the context current and its framebuffer bound, so
 * drawing that follows lands there. ReadPixels copies the picture back with the top row first, the
 * order SavePng takes. The destructor undoes however much of Open was done.
 */
#include "frontend/Offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace frontend {

// Open keeps each handle as soon as it has it, so a null one here means that step was not reached.
// The GL objects go while their context is still current, then the context is released and
// destroyed, and the display is terminated last.
OffscreenContext::~OffscreenContext() {
    if (!display_) return;
    auto display = static_cast<EGLDisplay>(display_);
    if (context_) {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context_));
    }
    eglTerminate(display);
}

bool OffscreenContext::Open(int width, int height, std::string& error) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        error = "EGL has no platform displays";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "no EGL display without a window (Mesa's surfaceless platform is missing)";
        return false;
    }
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_API)) {
        error = "EGL cannot draw with desktop OpenGL";
        return false;
    }
    const EGLint configWanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint found = 0;
    if (!eglChooseConfig(display, configWanted, &config, 1, &found) || found < 1) {
        const EGLint anySurface[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(display, anySurface, &config, 1, &found) || found < 1) {
            error = "no EGL configuration for OpenGL";
            return false;
        }
    }
    const EGLint contextWanted[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                    EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextWanted);
    if (context == EGL_NO_CONTEXT) {
        error = "no OpenGL 3.3 core context without a window";
        return false;
    }
    context_ = context;
    // With no surface there is no default framebuffer to draw into, which is why the framebuffer
    // object below is needed.
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        error = "the offscreen OpenGL context cannot be made current";
        return false;
    }
    width_ = width;
    height_ = height;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return false;
    }
    return true;
}

// Needs the context from Open to be current, and leaves framebuffer_ bound.
std::vector<uint8_t> OffscreenContext::ReadPixels() const {
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Rows without padding, so the size worked out above holds them exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL reads bottom row first.
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> line(stride);
    // Swaps rows from the two ends inward. With 5 rows, 0 and 4 change places, then 1 and 3, and
    // row 2 stays where it is.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* a = rows.data() + static_cast<size_t>(y) * stride;
        uint8_t* b = rows.data() + static_cast<size_t>(height_ - 1 - y) * stride;
        std::memcpy(line.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, line.data(), stride);
    }
    return rows;
}

bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
    // Checked before SDL gets a bare pointer, as it would read width * height * 4 bytes whatever
    // the vector holds.
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "the picture's size does not match its pixels";
        return false;
    }
    // The surface borrows the pixels and does not copy or free them, so `rgba` must outlive it.
    // Saving just reads them, hence the const_cast. On a little-endian machine ABGR8888 is the
    // byte order R, G, B, A.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) error = IMG_GetError();
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace frontend
