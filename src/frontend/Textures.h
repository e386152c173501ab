#pragma once
// The surfaces' detail, made at start-up: one 256 x 256 grey layer per
// material (asphalt, grass, dirt, bricks, planks, metal, concrete, and the
// sky's clouds), kept in a
// texture array with mipmaps. A shape's own colour stays its colour; the
// layer only shades it (0.5 is "as is"), so a level's palette carries
// through. Which layer a shape gets is read from what it is: its kind, its
// size and its colour.
#include <array>
#include <cstdint>
#include <thread>
#include <vector>

#include "frontend/Gl.h"
#include "platform/present/DrawView.h"

namespace frontend {

// The last layer is the sky's clouds.
enum SurfaceLayer : int { kAsphalt, kGrass, kDirt, kBricks, kPlanks, kMetal, kConcrete, kClouds, kSurfaceLayers };
constexpr int kSurfaceSize = 256;

// The layer's texels, kSurfaceSize squared, row by row; the same every run.
std::vector<uint8_t> SurfaceTexels(SurfaceLayer layer);

// The layer a shape is drawn with, or -1 for none (small round things, glowing ones).
int SurfaceOf(const present::DrawShape& shape);

// Metres of world per repeat of the layer across a face.
float SurfaceScale(int layer);

// The texture array. Its texels are made on a thread of their own from construction; the first call of
// texture() waits for them and uploads them (the OpenGL context must be current then).
class SurfaceTextures {
public:
    SurfaceTextures();
    ~SurfaceTextures();
    SurfaceTextures(const SurfaceTextures&) = delete;
    SurfaceTextures& operator=(const SurfaceTextures&) = delete;
    GLuint texture();

private:
    std::thread maker_;
    std::array<std::vector<uint8_t>, kSurfaceLayers> chains_;  // each layer's levels, largest first
    GLuint texture_ = 0;
};

}  // namespace frontend
