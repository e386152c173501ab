/*
 * Gives fragment shaders a nightLight function, builds a day and a night program around it, and
 * gathers the lamps and torch of a view into uniform values. The day program gets a version
 * returning zero, so one fragment body serves both without paying for the lamp loop by day. For
 * collects the values from the view, and Apply sends them to a program.
 */
#include "frontend/NightLights.h"

#include <algorithm>

#include "frontend/Shaders.h"

namespace frontend {

namespace {

using present::Vec3;

// Scaled down by the shader's falloff: a surface facing the torch on its axis at 15 metres gets a
// quarter of this, so 0.375 of red.
constexpr Vec3 kTorchColor{1.5f, 1.42f, 1.25f};

// Each lamp fades to nothing at its reach; faces turned to it take more of it. The torch is a cone
// from the eye, soft at its edge, fading out over 30 metres.
constexpr const char* kNightLightsGlsl = R"(
uniform vec4 uLampAt[8];
uniform vec3 uLampColor[8];
uniform int uLamps;
uniform vec3 uTorchAt;
uniform vec3 uTorchAim;
uniform vec3 uTorchColor;
vec3 nightLight(vec3 world, vec3 normal) {
    vec3 sum = vec3(0.0);
    for (int k = 0; k < 8; ++k) {
        if (k >= uLamps) break;
        vec3 d = uLampAt[k].xyz - world;
        float r = length(d);
        float fall = clamp(1.0 - r / uLampAt[k].w, 0.0, 1.0);
        sum += uLampColor[k] * (fall * fall) * (0.35 + 0.65 * abs(dot(normal, d / max(r, 0.001))));
    }
    vec3 t = world - uTorchAt;
    float tr = max(length(t), 0.001);
    float cone = smoothstep(0.88, 0.97, dot(t / tr, uTorchAim));
    float reach = clamp(1.0 - tr / 30.0, 0.0, 1.0);
    sum += uTorchColor * cone * reach * reach * (0.3 + 0.7 * abs(dot(normal, t / tr)));
    return sum;
}
)";

}  // namespace

std::string WithNightLights(const char* fragmentBody) { return std::string(kNightLightsGlsl) + fragmentBody; }

// Must keep the same signature as the night version, or bodies that call it would not compile by
// day.
std::string WithoutNightLights(const char* fragmentBody) {
    return std::string("vec3 nightLight(vec3 world, vec3 normal) { return vec3(0.0); }\n") + fragmentBody;
}

LitPrograms LitPrograms::Build(const char* name, const char* vertexBody, const char* fragmentBody,
                               const char* shared) {
    LitPrograms p;
    // The joined source is a temporary that lives until the call ends, so BuildProgram can read
    // its c_str().
    p.day = BuildProgram(name, vertexBody, WithoutNightLights(fragmentBody).c_str(), shared);
    p.night = BuildProgram(name, vertexBody, WithNightLights(fragmentBody).c_str(), shared);
    return p;
}

// Zeroing the handles makes a second call harmless.
void LitPrograms::Delete() {
    for (GLuint* program : {&day, &night}) {
        if (*program) glDeleteProgram(*program);
        *program = 0;
    }
}

NightLights NightLights::For(const present::DrawView& view) {
    NightLights n;
    if (!view.light.night) return n;
    // Lamps past the limit are dropped from the end of the list, so the order of `view.lamps`
    // decides which ones shine.
    n.lamps = static_cast<int>(std::min(view.lamps.size(), present::kDrawnLamps));
    for (int k = 0; k < n.lamps; ++k) {
        const present::DrawLamp& lamp = view.lamps[static_cast<size_t>(k)];
        // Four floats a lamp, position then reach, and three for its colour: lamp 2 fills lampAt 8
        // to 11 and lampColor 6 to 8. Copying from x relies on x, y and z lying next to each
        // other.
        std::copy_n(&lamp.position.x, 3, n.lampAt + 4 * k);
        // The shader divides by the reach, so it is kept above zero.
        n.lampAt[4 * k + 3] = std::max(lamp.reach, 0.1f);
        std::copy_n(&lamp.color.x, 3, n.lampColor + 3 * k);
    }
    if (view.light.torch && view.camera.present) {
        n.torchAt = view.camera.position;
        n.torchAim = view.camera.rotation.Rotate(Vec3::Forward());
        n.torchColor = kTorchColor;
    }
    return n;
}

// `program` must be the one in use, since glUniform calls write to the current program. A uniform
// it lacks has location -1, which OpenGL ignores.
void NightLights::Apply(GLuint program) const {
    glUniform4fv(glGetUniformLocation(program, "uLampAt"), static_cast<GLsizei>(present::kDrawnLamps), lampAt);
    glUniform3fv(glGetUniformLocation(program, "uLampColor"), static_cast<GLsizei>(present::kDrawnLamps), lampColor);
    glUniform1i(glGetUniformLocation(program, "uLamps"), lamps);
    glUniform3f(glGetUniformLocation(program, "uTorchAt"), torchAt.x, torchAt.y, torchAt.z);
    glUniform3f(glGetUniformLocation(program, "uTorchAim"), torchAim.x, torchAim.y, torchAim.z);
    glUniform3f(glGetUniformLocation(program, "uTorchColor"), torchColor.x, torchColor.y, torchColor.z);
}

}  // namespace frontend
