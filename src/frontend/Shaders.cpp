#include "frontend/Shaders.h"

#include <string>
#include <string_view>

#include "platform/engine/Debug.h"

namespace frontend {
namespace {

constexpr const char* kPrecision = "precision highp float;\n";

// The context says which language it speaks: an OpenGL ES one names itself so in its version.
const char* VersionLine() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string_view(version).starts_with("OpenGL ES") ? "#version 300 es\n" : "#version 330 core\n";
}

GLuint Compile(const char* name, GLenum stage, const char* shared, const char* body) {
    const std::string source = std::string(VersionLine()) + kPrecision + (shared ? shared : "") + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        engine::Debug::LogError(std::string("shader ") + name + " does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, const char* shared) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, shared, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, shared, fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        engine::Debug::LogError(std::string("shader ") + name + " does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// What the lit shapes and the skinned bodies share, in both stages: turning by a unit quaternion, the light of
// one sun and the sky on a colour at a normal, and a cheap scramble of a cell into 0..1 (no sine: software
// renderers pay dearly for it).
const char* const kLitShared = R"(
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
vec3 rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
vec3 sunAndSky(vec3 colour, vec3 n) {
    float sun = max(dot(n, uSunDirection), 0.0);
    float sky = 0.6 + 0.4 * n.y;
    return colour * (uAmbient * sky + uSunColor * sun);
}
float hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.yzx + 33.33);
    return fract((p.x + p.y) * p.z);
}
)";

// Shapes: a unit mesh placed per instance by position, rotation (a unit
// quaternion) and size, lit by one sun and the sky, fading into the fog.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec3 iSize;
layout(location = 5) in vec4 iColor;
layout(location = 6) in float iFlash;
layout(location = 7) in vec2 iSurface;
uniform mat4 uViewProjection;
uniform float uEmissive;
out vec3 vWorld;
out vec3 vColor;
out float vAlpha;
out vec3 vNormal;
out vec3 vBase;
flat out vec2 vSurface;
void main() {
    vec3 world = iPosition + rotate(iRotation, aPosition * iSize);
    vWorld = world;
    vBase = iColor.rgb * (1.0 - uEmissive);
    vSurface = iSurface;
    // Lit at the corners: the shapes are flat-faced or small, so the light barely varies across a face.
    vec3 n = normalize(rotate(iRotation, aNormal / max(iSize, vec3(0.001))));
    vNormal = n;
    vec3 lit = mix(sunAndSky(iColor.rgb, n), iColor.rgb, uEmissive);
    vColor = mix(lit, vec3(1.0, 0.92, 0.85), iFlash * 0.75);
    vAlpha = iColor.a;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Per pixel only what changes across a face: the surface's detail (its layer, laid on the face's plane at its
// scale: vSurface is the layer and the repeats per metre, the layer -1 for none) or else a grain of broad
// tiles, and the fog. After dark the lamps and the torch add to the light (`nightLight`, which
// WithNightLights puts before this stage, on the surface's own colour vBase).
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vColor;
in float vAlpha;
in vec3 vNormal;
in vec3 vBase;
flat in vec2 vSurface;
uniform mediump sampler2DArray uSurfaces;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
void main() {
    vec3 lit;
    vec3 base = vColor + vBase * nightLight(vWorld, normalize(vNormal));
    if (vSurface.x >= 0.0) {
        vec3 an = abs(vNormal);
        vec2 uv = an.y > max(an.x, an.z) ? vWorld.xz : (an.x > an.z ? vWorld.zy : vWorld.xy);
        float detail = texture(uSurfaces, vec3(uv * vSurface.y, vSurface.x)).r;
        lit = base * (0.3 + 1.4 * detail);
    } else {
        // Grain: broad tiles, so flat ground shows it moves past.
        vec2 cell = floor(vWorld.xz * 0.5) + floor(vWorld.y * 0.5);
        lit = base * (0.92 + 0.1 * hash(vec3(cell.xyx)));
    }
    vec3 d = vWorld - uCamera;
    float fog = clamp((sqrt(dot(d, d)) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog * fog), vAlpha);
}
)";

// Soft round shade on the ground under an object.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 2) in vec3 iCentre;
layout(location = 3) in vec2 iRadius;
layout(location = 4) in float iStrength;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vStrength;
void main() {
    vCorner = aCorner;
    vStrength = iStrength;
    gl_Position = uViewProjection * vec4(iCentre + vec3(aCorner.x * iRadius.x, 0.0, aCorner.y * iRadius.y), 1.0);
}
)";

const char* const kShadowFragment = R"(
in vec2 vCorner;
in float vStrength;
out vec4 fragColor;
void main() {
    float r = dot(vCorner, vCorner);
    if (r > 1.0) discard;
    fragColor = vec4(0.0, 0.0, 0.0, vStrength * (1.0 - r));
}
)";

// The sky behind everything, drawn where nothing else is: darker overhead, hazy at the horizon.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vNdc;
void main() {
    vNdc = aCorner;
    gl_Position = vec4(aCorner, 1.0, 1.0);  // at the far plane: drawn last, only where nothing stands
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform vec3 uForward;  // the camera's axes, right and up scaled to the view's half-extent
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
uniform mediump sampler2DArray uSurfaces;
uniform float uClouds;  // the clouds' layer
out vec4 fragColor;
void main() {
    vec3 dir = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6)) : mix(uHorizon, uGround, min(-dir.y * 4.0, 1.0));
    if (dir.y > 0.0) {
        // Clouds on a ceiling over the town, thinning into the haze toward the horizon.
        vec2 uv = dir.xz / (dir.y + 0.08) * 0.3;
        float cloud = texture(uSurfaces, vec3(uv, uClouds)).r;
        c = mix(c, mix(uHorizon, vec3(0.9, 0.9, 0.88), 0.6), cloud * 0.7 * min(dir.y * 5.0, 1.0));
    }
    fragColor = vec4(c, 1.0);
}
)";

// The world drawn at a smaller size, stretched over the whole framebuffer.
const char* const kStretchVertex = R"(
layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
    vUv = aCorner * 0.5 + 0.5;
    gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(
in vec2 vUv;
uniform sampler2D uWorld;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uWorld, vUv).rgb, 1.0);
}
)";

// The world drawn at exactly half size: each of its pixels read as it is onto the two by two it covers (a
// software renderer then has no coordinates to interpolate or texels to filter, on every pixel of the screen).
const char* const kDoubleFragment = R"(
uniform sampler2D uWorld;
out vec4 fragColor;
void main() {
    fragColor = vec4(texelFetch(uWorld, ivec2(gl_FragCoord.xy) / 2, 0).rgb, 1.0);
}
)";

// Widgets in one flat colour: most of the canvas, so kept to the least work a pixel can take.
const char* const kUiFlatFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Text: the glyphs' coverage in the colour asked for.
const char* const kUiGlyphFragment = R"(
uniform sampler2D uTexture;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
}
)";

// Widgets: quads in canvas units. Modes: 0 flat colour, 1 a glyph texture's
// coverage, 2 a disc, 3 the red edge of a bite (strength in the colour's alpha).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uCanvas;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition.x / uCanvas.x * 2.0 - 1.0, 1.0 - aPosition.y / uCanvas.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vMode;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vMode < 0.5) {
        fragColor = vColor;
    } else if (vMode < 1.5) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).a);
    } else if (vMode < 2.5) {
        vec2 d = vUv * 2.0 - 1.0;
        float r = length(d);
        float edge = 1.0 - smoothstep(0.92, 1.0, r);
        fragColor = vec4(vColor.rgb, vColor.a * edge);
    } else {
        vec2 d = vUv * 2.0 - 1.0;
        float r = length(d * vec2(1.0, 0.8));
        fragColor = vec4(0.75, 0.0, 0.0, 0.8 * vColor.a * smoothstep(0.7, 1.3, r));
    }
}
)";

}  // namespace frontend
