#pragma once
// An OpenGL 3.3 core context with no window and no display, on Mesa's EGL
// "surfaceless" platform, drawing into a framebuffer object of a fixed size;
// and the picture of that framebuffer as a PNG file.
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/Gl.h"

namespace frontend {

class OffscreenContext {
public:
    OffscreenContext() = default;
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False with the reason in `error` when no context can be made.
    bool Open(int width, int height, std::string& error);
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels() const;

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// Writes RGBA rows (top first) as a PNG; false with the reason in `error`.
bool SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace frontend
