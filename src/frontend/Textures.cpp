#include "frontend/Textures.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <cmath>

namespace frontend {
namespace {

constexpr int N = kSurfaceSize;

uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Random01(int x, int y, uint32_t seed) { return static_cast<float>(Hash(x, y, seed) & 0xffffff) / 16777216.0f; }

// Value noise that tiles every `period` cells, smoothly between cell corners.
float Noise(float x, float y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int cx, int cy) {
        return Random01(((cx % period) + period) % period, ((cy % period) + period) % period, seed);
    };
    const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Octaves of noise over the tile, from `cells` across upward; 0..1 around 0.5.
float Fbm(int px, int py, int cells, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int o = 0; o < octaves; ++o) {
        const float scale = static_cast<float>(cells << o) / N;
        sum += amplitude * Noise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, cells << o, seed + o);
        weight += amplitude;
        amplitude *= 0.5f;
    }
    return sum / weight;
}

float Shade(SurfaceLayer layer, int x, int y) {
    switch (layer) {
        case kAsphalt: {
            // Fine grit, a few pale stones, darker worn patches.
            float v = 0.42f + 0.22f * Fbm(x, y, 32, 3, 11) + 0.14f * (Random01(x, y, 5) - 0.5f);
            if (Random01(x, y, 6) > 0.985f) v += 0.18f;
            v -= 0.12f * std::max(0.0f, Fbm(x, y, 4, 2, 12) - 0.55f) * 4;
            return v;
        }
        case kGrass: {
            // Blades: streaks longer up the tile than across, with clumps and bare spots.
            const float blades = Noise(static_cast<float>(x) * 0.5f, static_cast<float>(y) * 0.12f, N / 2, 21);
            return 0.36f + 0.3f * blades + 0.2f * Fbm(x, y, 8, 3, 22) + 0.08f * (Random01(x, y, 23) - 0.5f);
        }
        case kDirt: {
            float v = 0.38f + 0.28f * Fbm(x, y, 16, 4, 31) + 0.1f * (Random01(x, y, 32) - 0.5f);
            const float pebble = Noise(static_cast<float>(x) * 0.25f, static_cast<float>(y) * 0.25f, N / 4, 33);
            if (pebble > 0.8f) v += 0.15f;
            return v;
        }
        case kBricks: {
            // Eight courses of bricks a tile, each course offset by half a brick, in mortar.
            const int course = y / (N / 8), inCourse = y % (N / 8);
            const int shifted = x + (course % 2) * (N / 8);
            const int brick = shifted / (N / 4), inBrick = shifted % (N / 4);
            if (inCourse < 3 || inBrick < 3) return 0.72f + 0.08f * Random01(x, y, 41);  // mortar
            const float tone = 0.38f + 0.2f * Random01(brick % 4, course, 42);
            return tone + 0.16f * Fbm(x, y, 32, 2, 43) + 0.06f * (Random01(x, y, 44) - 0.5f);
        }
        case kPlanks: {
            // Four planks across a tile, grain along them, dark gaps and a nail at each end.
            const int plank = y / (N / 4), inPlank = y % (N / 4);
            if (inPlank < 2) return 0.18f;
            const float grain = Noise(static_cast<float>(x) * 0.03f + static_cast<float>(plank) * 7,
                                      static_cast<float>(y) * 0.6f, N, 51);
            const float tone = 0.42f + 0.14f * Random01(plank, 0, 52);
            float v = tone + 0.2f * grain + 0.06f * (Random01(x, y, 53) - 0.5f);
            const int nx = x % (N / 2), ny = inPlank - N / 8;
            if ((nx - 8) * (nx - 8) + ny * ny < 5) v = 0.2f;
            return v;
        }
        case kMetal: {
            // Ribs round the drum, rust running down, scratches.
            float v = 0.5f + 0.1f * Fbm(x, y, 8, 2, 61);
            const int rib = y % (N / 3);
            if (rib < 6) v += rib < 3 ? 0.16f : -0.14f;
            const float rust = Noise(static_cast<float>(x) * 0.08f, static_cast<float>(y) * 0.01f, N / 8, 62);
            v -= 0.25f * std::max(0.0f, rust - 0.6f) * 2.5f;
            v += 0.05f * (Random01(x, y, 63) - 0.5f);
            return v;
        }
        case kClouds: {
            // Soft heaps, thin veils between them.
            const float v = Fbm(x, y, 4, 6, 81);
            return std::clamp((v - 0.3f) * 1.8f, 0.0f, 1.0f);
        }
        case kConcrete:
        case kSurfaceLayers: break;
    }
    // Concrete: soft blotches, pores, a faint line where the slabs were cast.
    float v = 0.44f + 0.2f * Fbm(x, y, 8, 4, 71) + 0.1f * (Random01(x, y, 72) - 0.5f);
    if (y % (N / 2) < 2) v -= 0.1f;
    return v;
}

bool Brownish(engine::Color c) { return c.r > c.g && c.g > c.b && c.r - c.b > 0.1f; }

}  // namespace

std::vector<uint8_t> SurfaceTexels(SurfaceLayer layer) {
    std::vector<uint8_t> out(static_cast<size_t>(N) * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            out[static_cast<size_t>(y) * N + x] =
                static_cast<uint8_t>(std::lround(std::clamp(Shade(layer, x, y), 0.0f, 1.0f) * 255));
    return out;
}

int SurfaceOf(const present::DrawShape& s) {
    using present::ShapeKind;
    // The level's data names the surface; the guess from shape and colour is for the rest.
    static constexpr std::pair<std::string_view, int> kNamed[] = {
        {"asphalt", kAsphalt}, {"grass", kGrass},   {"dirt", kDirt},         {"brick", kBricks},
        {"wood", kPlanks},     {"metal", kMetal},   {"concrete", kConcrete},
    };
    for (const auto& [name, layer] : kNamed)
        if (s.material == name) return layer;
    const engine::Color c = s.color;
    if (s.kind == ShapeKind::Cylinder) return kMetal;
    if (s.kind != ShapeKind::Box && s.kind != ShapeKind::Plane) return -1;
    const float wide = std::max(s.size.x, s.size.z);
    if (s.kind == ShapeKind::Plane || (s.size.y < 0.3f && wide > 4)) {
        if (c.g > c.r && c.g > c.b) return kGrass;
        if (Brownish(c)) return kDirt;
        return kAsphalt;
    }
    if (s.size.y >= 2 && wide >= 3) return Brownish(c) || (c.r > c.b + 0.08f) ? kBricks : kConcrete;
    if (Brownish(c)) return kPlanks;
    if (c.r > 0.5f && c.g < 0.3f && c.b < 0.3f) return kMetal;  // a red drum's box
    return kConcrete;
}

float SurfaceScale(int layer) {
    switch (layer) {
        case kAsphalt: return 3.0f;
        case kGrass: return 2.0f;
        case kDirt: return 3.0f;
        case kBricks: return 2.0f;
        case kPlanks: return 1.2f;
        case kMetal: return 0.9f;
        default: return 4.0f;
    }
}

namespace {

// A layer's texels and every smaller level after them, each a 2 x 2 box filter of the one before.
std::vector<uint8_t> MipChain(SurfaceLayer layer) {
    std::vector<uint8_t> chain = SurfaceTexels(layer);
    size_t from = 0;
    for (int size = N; size > 1; size /= 2) {
        const int half = size / 2;
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                const size_t i = from + static_cast<size_t>(2 * y) * size + 2 * x;
                chain.push_back(static_cast<uint8_t>(
                    (chain[i] + chain[i + 1] + chain[i + size] + chain[i + size + 1] + 2) / 4));
            }
        from += static_cast<size_t>(size) * size;
    }
    return chain;
}

}  // namespace

SurfaceTextures::SurfaceTextures() {
    // Made beside the first frames (the splash and the menus draw no world), uploaded when first asked for.
    maker_ = std::thread([this] {
        for (int layer = 0; layer < kSurfaceLayers; ++layer) chains_[layer] = MipChain(static_cast<SurfaceLayer>(layer));
    });
}

SurfaceTextures::~SurfaceTextures() {
    if (maker_.joinable()) maker_.join();
    if (texture_) glDeleteTextures(1, &texture_);
}

GLuint SurfaceTextures::texture() {
    if (texture_) return texture_;
    if (maker_.joinable()) maker_.join();
    // Every level is uploaded as made: a software renderer's own mipmap making takes several times longer.
    int levels = 0;
    for (int size = N; size >= 1; size /= 2) ++levels;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int level = 0, size = N; level < levels; ++level, size /= 2)
        glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_R8, size, size, kSurfaceLayers, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    for (int layer = 0; layer < kSurfaceLayers; ++layer) {
        size_t from = 0;
        for (int level = 0, size = N; level < levels; ++level, size /= 2) {
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, size, size, 1, GL_RED, GL_UNSIGNED_BYTE,
                            chains_[layer].data() + from);
            from += static_cast<size_t>(size) * size;
        }
        chains_[layer] = {};
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, levels - 1);
    // Within the nearest mip level only: the software renderer pays for every texel it blends.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture_;
}

}  // namespace frontend
