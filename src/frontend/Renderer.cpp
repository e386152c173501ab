/*
 * Draws a frame from a DrawView: the 3D world first, directly or through a smaller picture
 * stretched over the target, then the widgets and the feedback over it. The world's shapes are
 * sorted into instance lists for three meshes and drawn with the lit program chosen for that
 * frame, whose uniforms must be set before DrawShapes runs. The steps share one vertex array and
 * the current GL state, so each relies on what the step before left switched on or off. The
 * instance and shape lists are members, cleared and refilled so their memory is reused.
 */
#include "frontend/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "frontend/Effects.h"
#include "frontend/Feedback.h"
#include "frontend/GunModel.h"
#include "frontend/Impacts.h"
#include "frontend/ModelLooks.h"
#include "frontend/Shaders.h"
#include "frontend/TextCache.h"
#include "frontend/Textures.h"
#include "frontend/ZombieDrawer.h"

namespace frontend {
namespace {

using present::Color;
using present::DrawShape;
using present::ShapeKind;
using present::Quat;
using present::Vec3;

constexpr float kPi = 3.14159265358979f;
// The near and far planes in metres, for the world and the guns alike; what lies outside them is
// cut off.
constexpr float kNear = 0.05f, kFar = 220.0f;
constexpr Vec3 kBelow{0.25f, 0.25f, 0.22f};
constexpr float kShadeHeight = 0.06f;  // just over the levels' ground
constexpr float kGunFieldOfView = 55.0f;
constexpr float kSpanningShape = 20.0f;  // metres: a shape this long spans the place (the ground, a long wall)
constexpr Vec3 kMuzzleLight{0.5f, 0.38f, 0.2f};  // added to the ambient light at a shot's flash

// Element (row, col) is m[col * 4 + row], so the translation sits in m[12] to m[14]. This is the
// order glUniformMatrix4fv takes with GL_FALSE.
struct Matrix {
    float m[16] = {};  // column-major
    float& at(int row, int col) { return m[col * 4 + row]; }
};

// The product a * b: applied to a point, b works first. The projection therefore goes in as `a`
// and the view as `b`.
Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

// The game's space has +Z ahead and +X to the right; OpenGL's eye space looks down -Z.
Matrix ViewMatrix(Vec3 eye, Quat rotation) {
    // The camera's axes become the rows, which undoes its rotation, and the last column undoes its
    // position. The forward axis is negated: for an unturned eye at (0, 1.6, 0), a point at (0,
    // 1.6, 5) comes out at z = -5, ahead in OpenGL's terms.
    const Vec3 r = rotation.Rotate(Vec3::Right()), u = rotation.Rotate(Vec3::Up()), f = rotation.Rotate(Vec3::Forward());
    Matrix v;
    const Vec3 rows[3] = {r, u, -f};
    for (int i = 0; i < 3; ++i) {
        v.at(i, 0) = rows[i].x;
        v.at(i, 1) = rows[i].y;
        v.at(i, 2) = rows[i].z;
        v.at(i, 3) = -Vec3::Dot(rows[i], eye);
    }
    v.at(3, 3) = 1;
    return v;
}

// Dividing by 360 and not 180 halves the angle while turning it into radians. For 70 degrees t is
// 1 / tan(35 degrees), about 1.43. Depth runs from -1 at kNear to 1 at kFar after the division by
// w. A zero aspect would divide by zero, so callers check their sizes first.
Matrix Perspective(float fovyDegrees, float aspect) {
    const float t = 1.0f / std::tan(fovyDegrees * kPi / 360.0f);
    Matrix p;
    p.at(0, 0) = t / aspect;
    p.at(1, 1) = t;
    p.at(2, 2) = (kFar + kNear) / (kNear - kFar);
    p.at(2, 3) = 2 * kFar * kNear / (kNear - kFar);
    p.at(3, 2) = -1;
    return p;
}

// Sets the value on the program in use, so `program` must already be the one given to
// glUseProgram. A name the shader compiler dropped has location -1, which GL ignores.
void Uniform(GLuint program, const char* name, Vec3 v) { glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z); }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

// The smaller of the two ratios makes the whole canvas fit, and what is left over is split evenly
// on both sides. An empty framebuffer gives back the default viewport, which Draw checks for
// before dividing by its scale.
CanvasViewport FitCanvas(int framebufferWidth, int framebufferHeight) {
    CanvasViewport v;
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return v;
    v.scale = std::min(static_cast<float>(framebufferWidth) / engine::kCanvasWidth,
                       static_cast<float>(framebufferHeight) / engine::kCanvasHeight);
    v.width = static_cast<int>(std::lround(engine::kCanvasWidth * v.scale));
    v.height = static_cast<int>(std::lround(engine::kCanvasHeight * v.scale));
    v.x = (framebufferWidth - v.width) / 2;
    v.y = (framebufferHeight - v.height) / 2;
    v.framebufferWidth = framebufferWidth;
    v.framebufferHeight = framebufferHeight;
    return v;
}

// The inverse of FitCanvas. The result tells whether the pixel is inside the framebuffer, not the
// canvas: a point in the margin beside the canvas gives true with coordinates below zero or past
// the canvas's edge. The coordinates are written even when the answer is false, except when the
// scale is not positive.
bool ToCanvas(const CanvasViewport& viewport, float pixelX, float pixelY, float& canvasX, float& canvasY) {
    if (viewport.scale <= 0) return false;
    canvasX = (pixelX - static_cast<float>(viewport.x)) / viewport.scale;
    canvasY = (pixelY - static_cast<float>(viewport.y)) / viewport.scale;
    return pixelX >= 0 && pixelY >= 0 && pixelX < static_cast<float>(viewport.framebufferWidth) &&
           pixelY < static_cast<float>(viewport.framebufferHeight);
}

// Needs a current OpenGL context. If one program fails to build, ready_ stays false and Draw
// clears the target and does nothing more.
Renderer::Renderer() {
    litPrograms_ = LitPrograms::Build("lit", kLitVertex, kLitFragment, kLitShared);
    lit_ = litPrograms_.day;
    shadow_ = BuildProgram("shade", kShadowVertex, kShadowFragment);
    sky_ = BuildProgram("sky", kSkyVertex, kSkyFragment);
    ui_ = BuildProgram("ui", kUiVertex, kUiFragment);
    uiFlat_ = BuildProgram("ui flat", kUiVertex, kUiFlatFragment);
    uiGlyphs_ = BuildProgram("ui glyphs", kUiVertex, kUiGlyphFragment);
    stretch_ = BuildProgram("stretch", kStretchVertex, kStretchFragment);
    double_ = BuildProgram("double", kStretchVertex, kDoubleFragment);
    ready_ = litPrograms_.ready() && shadow_ && sky_ && ui_ && uiFlat_ && uiGlyphs_ && stretch_ && double_;
    glGenVertexArrays(1, &vao_);
    // A sampler bound to a texture unit replaces the texture's own filter and wrap settings there.
    // Repeating must therefore be asked for again here, or the surfaces would depend on the
    // sampler's defaults.
    glGenSamplers(1, &nearestTexels_);
    glSamplerParameteri(nearestTexels_, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glSamplerParameteri(nearestTexels_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestTexels_, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(nearestTexels_, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The core profile keeps vertex attributes in a vertex array object and draws nothing without
    // one. This one serves the whole renderer, so attribute changes made by one draw are still
    // there for the next.
    glBindVertexArray(vao_);
    box_ = Upload(BoxData());
    sphere_ = Upload(SphereData(12, 18));
    cylinder_ = Upload(CylinderData(18));
    // Two triangles over the square from -1 to 1. They cover the screen for the sky and the
    // stretched world, and are placed and sized per instance for the blob shades.
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    texts_ = std::make_unique<TextCache>();
    zombies_ = std::make_unique<ZombieDrawer>();
    looks_ = std::make_unique<ModelLooks>();
    surfaces_ = std::make_unique<SurfaceTextures>();
    impacts_ = std::make_unique<Impacts>();
}

// The context must still be current. The three parts of the scaled target are made together, so
// the framebuffer's name answers for them all.
Renderer::~Renderer() {
    if (scaled_.framebuffer) {
        glDeleteFramebuffers(1, &scaled_.framebuffer);
        glDeleteTextures(1, &scaled_.colour);
        glDeleteRenderbuffers(1, &scaled_.depth);
    }
    texts_.reset();
    zombies_.reset();
    looks_.reset();
    surfaces_.reset();
    Release(box_);
    Release(sphere_);
    Release(cylinder_);
    glDeleteBuffers(1, &quadBuffer_);
    // Deletes both lit programs. lit_ merely repeats one of their names and must not be deleted as
    // well.
    litPrograms_.Delete();
    for (GLuint p : {shadow_, sky_, ui_, uiFlat_, uiGlyphs_, stretch_, double_})
        if (p) glDeleteProgram(p);
    glDeleteVertexArrays(1, &vao_);
    glDeleteSamplers(1, &nearestTexels_);
}

// Takes effect at the next Draw, which makes the scaled picture anew if its size has changed. The
// scale is held to 25 to 100 percent, so a stray setting cannot ask for an empty picture or one
// larger than the target.
void Renderer::SetQuality(const QualityChoices& choices) {
    quality_ = choices;
    quality_.renderScale = std::clamp(choices.renderScale, 25, 100);
    zombies_->nearBodies = quality_.nearBodies;
    zombies_->farBodies = quality_.farBodies;
    impacts_->SetMarks(quality_.marks);
}

void Renderer::Draw(const present::DrawView& view, int framebufferWidth, int framebufferHeight) {
    // The caller's framebuffer (the window's, or a picture's own): the world scaled down comes back into it.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glBindVertexArray(vao_);
    streams_.NewFrame();
    // glClear obeys the scissor rectangle and the depth mask, so both are reset before any
    // clearing. The black clear colour set here also serves the smaller picture in
    // DrawWorldScaled.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    // A world drawn smaller is stretched over every pixel: nothing to clear then.
    const bool stretched = ready_ && view.camera.present && quality_.renderScale < 100 && framebufferWidth > 0 &&
                           framebufferHeight > 0;
    if (!stretched) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // `stretched` is false when a program is missing, so the target has been cleared by the time
    // this returns.
    if (!ready_) return;
    const CanvasViewport viewport = FitCanvas(framebufferWidth, framebufferHeight);
    if (viewport.width <= 0 || viewport.height <= 0) return;
    if (view.camera.present) {
        if (stretched)
            DrawWorldScaled(view, framebufferWidth, framebufferHeight, target);
        else
            DrawWorld(view, static_cast<float>(framebufferWidth) / static_cast<float>(framebufferHeight));
    }
    // Set before DrawUi because the widgets are placed by textScale_ and uiArea_; DrawGunPreview
    // also turns them back into framebuffer pixels.
    textScale_ = viewport.scale;
    // The widgets in canvas units over the whole framebuffer: the canvas centred, the rest beyond its edges.
    uiArea_ = {-static_cast<float>(viewport.x) / viewport.scale, -static_cast<float>(viewport.y) / viewport.scale,
               static_cast<float>(framebufferWidth) / viewport.scale,
               static_cast<float>(framebufferHeight) / viewport.scale};
    DrawUi(view);
    DrawFeedback(view);
    texts_->EndFrame();
}

void Renderer::DrawWorldScaled(const present::DrawView& view, int framebufferWidth, int framebufferHeight,
                               GLint target) {
    // Whole-number division rounds down: at 50 percent, 1280 gives 640 and so does 1281. The first
    // is doubled exactly, the second is filtered, as 640 * 2 falls short of 1281. At least one
    // pixel is kept, however small the target.
    const int width = std::max(1, framebufferWidth * quality_.renderScale / 100);
    const int height = std::max(1, framebufferHeight * quality_.renderScale / 100);
    WorldTarget& t = scaled_;
    // The target's size counts as well as the picture's: 1280 and 1281 both give 640 at half
    // scale, yet need different filters. The GL names are made once, and later changes just give
    // them new storage.
    if (t.width != width || t.height != height || t.targetWidth != framebufferWidth || t.targetHeight != framebufferHeight) {
        if (!t.framebuffer) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenTextures(1, &t.colour);
            glGenRenderbuffers(1, &t.depth);
        }
        glBindTexture(GL_TEXTURE_2D, t.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Half size doubles each pixel exactly, read as it is; any other scale is filtered, or every few columns
        // would show doubled.
        t.doubled = width * 2 == framebufferWidth && height * 2 == framebufferHeight;
        const GLint filter = t.doubled ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.width = width;
        t.height = height;
        t.targetWidth = framebufferWidth;
        t.targetHeight = framebufferHeight;
    }
    // The viewport and both buffers belong to the smaller picture from here. The depth buffer must
    // be cleared each frame, or the last frame's depths would hide this one's shapes.
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, width, height);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The target's proportions and not the smaller picture's, whose sides were rounded down;
    // stretching then brings shapes back to their true proportions.
    DrawWorld(view, static_cast<float>(framebufferWidth) / static_cast<float>(framebufferHeight));
    // Stretched over the whole target as one filtered quad (a software renderer's scaling blit costs
    // several times more); the widgets are drawn over it at the target's own size.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    // The quad has to replace every pixel, as Draw skipped clearing the target on this path.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const GLuint program = t.doubled ? double_ : stretch_;
    glUseProgram(program);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.colour);
    glUniform1i(glGetUniformLocation(program, "uWorld"), 0);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void Renderer::DrawWorld(const present::DrawView& view, float aspect) {
    // A copy, so the jolt from a bite turns the world's view alone. The held gun is drawn further
    // down with the view's own rotation and stays steady on the screen.
    present::DrawCamera cam = view.camera;
    cam.rotation = cam.rotation * BiteKick(view.bitten);
    // Kept well away from 0 and 180 degrees, where the projection's tangent breaks down.
    const float fov = std::clamp(cam.fieldOfView, 20.0f, 150.0f);
    const Matrix viewProjection = Multiply(Perspective(fov, aspect), ViewMatrix(cam.position, cam.rotation));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // the game's left-handed space mirrors the winding
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const NightLights night = NightLights::For(view);
    // Chosen once a frame, before any uniform is set. Uniforms stay with their program, so the
    // sun, fog and lamps set below hold for each DrawShapes call of this frame, which adds just
    // its matrix and its glow.
    lit_ = litPrograms_.For(night);
    glUseProgram(lit_);
    glUniformMatrix4fv(glGetUniformLocation(lit_, "uViewProjection"), 1, GL_FALSE, viewProjection.m);
    // The place's own light: its sun, sky and fog (the view's default is a hazy day); a shot's flash lights it.
    const present::DrawLight& light = view.light;
    const Vec3 sun = light.sunDirection.Normalized();
    const Vec3 ambient = light.ambient + kMuzzleLight * (view.gun.present ? view.gun.flash : 0.0f);
    Uniform(lit_, "uSunDirection", sun);
    Uniform(lit_, "uSunColor", light.sunColor);
    Uniform(lit_, "uAmbient", ambient);
    Uniform(lit_, "uCamera", cam.position);
    Uniform(lit_, "uFogColor", light.horizon);
    glUniform2f(glGetUniformLocation(lit_, "uFog"), light.fogStart, light.fogEnd);
    night.Apply(lit_);
    // The surface textures stay on unit 1 for the solid shapes and for the sky's clouds. Unit 0 is
    // made active again so that later texture binds do not replace them.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D_ARRAY, surfaces_->texture());
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(lit_, "uSurfaces"), 1);
    // Solid shapes first, with no blending (cheaper, and they hide the sky); see-through ones after the sky.
    solid_.clear();
    seeThrough_.clear();
    for (const DrawShape& shape : view.shapes) (shape.color.a >= 0.999f ? solid_ : seeThrough_).push_back(shape);
    // Nearest first, so what stands in front hides the rest before it is shaded (a software renderer shades
    // every fragment that passes the depth test); the ground and whatever spans the place go last, as nearly
    // everything stands in front of them. The zombies, usually nearest of all, go before the place.
    // Each shape's farness worked out once, not at every comparison of the sort.
    farness_.clear();
    // The extra million puts spanning shapes behind the rest: a 30 m wall 5 m away counts as
    // 1000005 and a 1 m crate 40 m away as 40, so the crate goes first. Among themselves the
    // spanning shapes still go by distance.
    for (const DrawShape& shape : solid_) {
        const float span = std::max({shape.size.x, shape.size.y, shape.size.z});
        farness_.push_back({(shape.position - cam.position).Length() + (span > kSpanningShape ? 1e6f : 0.0f),
                            static_cast<unsigned>(farness_.size())});
    }
    std::sort(farness_.begin(), farness_.end());
    sorted_.clear();
    for (const auto& [farness, index] : farness_) sorted_.push_back(solid_[index]);
    // Swapped and not copied, so both lists keep their memory for the next frame.
    solid_.swap(sorted_);
    glDisable(GL_BLEND);
    zombies_->Draw(view.zombies, viewProjection.m,
                   {sun, light.sunColor, ambient, cam.position, light.horizon, light.fogStart, light.fogEnd, night});
    looks_->DrawZombies(view.zombies, viewProjection.m,
                        {sun, light.sunColor, ambient, cam.position, light.horizon, light.fogStart, light.fogEnd, night});
    // The quality's choice of texel for the solid shapes only: the sky's clouds are stretched far wider.
    if (quality_.nearestTexels) glBindSampler(1, nearestTexels_);
    DrawShapes(solid_, viewProjection.m, 0, true);
    // Done even if no sampler was bound. Left in place, it would override the filtering of the
    // sky's clouds and of the see-through shapes too.
    glBindSampler(1, 0);
    blood_.clear();
    AddBlood(view.zombies, blood_);
    if (!blood_.empty()) DrawShapes(blood_, viewProjection.m, 0);
    glEnable(GL_BLEND);

    // Sky where nothing stands: at the far plane, after the solid shapes, so the ground hides most of it.
    glDisable(GL_BLEND);
    // The sky is tested against the depths but does not write any. GL_LEQUAL matters here: at the
    // far plane its depth equals the cleared depth, and GL_LESS would reject it everywhere.
    glDepthMask(GL_FALSE);
    glUseProgram(sky_);
    // Half the view's height at a distance of one, so the scaled right and up vectors reach its
    // edges from the quad's -1 to 1. At 90 degrees and an aspect of 1.5, up has length 1 and right
    // 1.5.
    const float halfHeight = std::tan(fov * kPi / 360.0f);
    Uniform(sky_, "uForward", cam.rotation.Rotate(Vec3::Forward()));
    Uniform(sky_, "uRight", cam.rotation.Rotate(Vec3::Right()) * (halfHeight * aspect));
    Uniform(sky_, "uUp", cam.rotation.Rotate(Vec3::Up()) * halfHeight);
    Uniform(sky_, "uHorizon", light.horizon);
    Uniform(sky_, "uZenith", light.zenith);
    Uniform(sky_, "uGround", kBelow);
    glUniform1i(glGetUniformLocation(sky_, "uSurfaces"), 1);
    glUniform1f(glGetUniformLocation(sky_, "uClouds"), static_cast<float>(kClouds));
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);

    if (!seeThrough_.empty()) DrawShapes(seeThrough_, viewProjection.m, 0, true);

    // Where shots strike: marks that stay, and the latest one's dust, chips or sparks.
    impacts_->Frame(view);
    impactShapes_.clear();
    sparks_.clear();
    impacts_->AddShapes(impactShapes_, sparks_);
    if (!impactShapes_.empty()) DrawShapes(impactShapes_, viewProjection.m, 0);
    // Drawn with full glow, unlike the marks above, which take the place's light.
    if (!sparks_.empty()) DrawShapes(sparks_, viewProjection.m, 1);

    // Blob shades on the ground, over it but never hiding what stands on it.
    shades_.clear();
    // A shade weakens as the shape's underside rises: 0.5 at 0.06 m, 0.25 at 1.56 m and none from
    // about 3 m up. Undersides below the ground are clamped to full strength. The height and the
    // radii come from the unrotated size.
    for (const DrawShape& s : view.shapes) {
        if (!s.castsShadow) continue;
        const float bottom = s.position.y - s.size.y / 2;
        const float strength = 0.5f * Clamp01(1 - (bottom - kShadeHeight) / 3.0f);
        if (strength <= 0.01f) continue;
        const float rx = s.size.x * 0.6f + 0.1f, rz = s.size.z * 0.6f + 0.1f;
        // Six floats a shade: the centre, two radii and the strength. The attribute offsets and
        // the division by 6 below depend on this order and count.
        shades_.insert(shades_.end(), {s.position.x, kShadeHeight, s.position.z, rx, rz, strength});
    }
    for (const present::DrawZombie& z : view.zombies) {
        // A dead zombie's shade follows its torso, which may lie away from where it stood, and is
        // wider: for a torso 0.55 m across the radius is about 0.72 m, against 0.44 m when alive.
        const Vec3 at = z.dead ? z.torso.position : z.position;
        const float r = z.torso.size.x * (z.dead ? 1.3f : 0.8f);
        shades_.insert(shades_.end(), {at.x, kShadeHeight, at.z, r, r, 0.45f});
    }
    if (!shades_.empty()) {
        glUseProgram(shadow_);
        glUniformMatrix4fv(glGetUniformLocation(shadow_, "uViewProjection"), 1, GL_FALSE, viewProjection.m);
        // Shades lie at one height and may overlap. Without depth writes they blend over one
        // another and leave nothing behind to hide the blasts drawn next.
        glDepthMask(GL_FALSE);
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        // An attribute pointer remembers the buffer bound when it is set. The quad's pointer must
        // therefore come before this call, and the per-shade ones after it.
        streams_.Fill(shades_.data(), shades_.size() * sizeof(float));
        const GLsizei stride = 6 * sizeof(float);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribDivisor(2, 1);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glVertexAttribDivisor(3, 1);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glVertexAttribDivisor(4, 1);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(shades_.size() / 6));
        // The vertex array is shared, so a divisor or an enabled attribute left here would carry
        // over into later draws that use the same slots.
        for (GLuint a : {2u, 3u, 4u}) {
            glVertexAttribDivisor(a, 0);
            glDisableVertexAttribArray(a);
        }
        glDepthMask(GL_TRUE);
    }

    // Blasts: a fireball that swells and fades, drawn glowing and see-through.
    if (!view.blasts.empty()) {
        std::vector<DrawShape> fire;
        for (const present::Blast& b : view.blasts) {
            DrawShape ball;
            ball.kind = ShapeKind::Sphere;
            ball.position = b.position + Vec3{0, 0.5f + b.age, 0};
            // The sums fit an age from 0 to 1. The ball's width grows from half the blast's radius
            // at 0, through 1.25 radii at 0.25, to twice the radius at 1, when its opacity reaches
            // zero.
            const float d = 2 * b.radius * (0.25f + 0.75f * std::sqrt(b.age));
            ball.size = {d, d * 0.8f, d};
            ball.color = {1.0f, 0.55f - 0.3f * b.age, 0.1f, 0.85f * (1 - b.age)};
            fire.push_back(ball);
            // A white-hot core that burns out first.
            ball.size = ball.size * (0.55f * (1 - b.age));
            // The core's opacity reaches zero at age 0.6, and DrawShapes then skips it.
            ball.color = {1.0f, 0.95f, 0.7f, std::max(0.0f, 0.9f - 1.5f * b.age)};
            fire.push_back(ball);
        }
        glUseProgram(lit_);
        // The ball comes before the core inside it. If it wrote its depth, its front would hide
        // the core.
        glDepthMask(GL_FALSE);
        DrawShapes(fire, viewProjection.m, 1);
        glDepthMask(GL_TRUE);
    }

    if (view.gun.present) {
        // Wipes the world's depths, so the gun has to come after everything that is tested against
        // them. The depth mask must be on here, or this would clear nothing.
        glClear(GL_DEPTH_BUFFER_BIT);  // the gun is never inside a wall
        // With a view of its own: the same gun whatever the field of view (aiming narrows the world's).
        const Matrix gunView = Multiply(Perspective(kGunFieldOfView, aspect), ViewMatrix(cam.position, view.camera.rotation));
        DrawGun(view, gunView.m);
    }
    // The widgets go on top in the order they are drawn, whatever the depth buffer holds.
    glDisable(GL_DEPTH_TEST);
}

// Draws with lit_ as its uniforms stand, and leaves blending and the depth mask to the caller.
// Shapes keep their order within one mesh, but boxes go before spheres and spheres before
// cylinders whatever the list's order. `surfaces` looks up a texture for each shape; without it
// they are plain.
void Renderer::DrawShapes(const std::vector<DrawShape>& shapes, const float* viewProjection, float emissive,
                          bool surfaces) {
    glUseProgram(lit_);
    glUniformMatrix4fv(glGetUniformLocation(lit_, "uViewProjection"), 1, GL_FALSE, viewProjection);
    glUniform1f(glGetUniformLocation(lit_, "uEmissive"), emissive);
    boxes_.clear();
    spheres_.clear();
    cylinders_.clear();
    auto put = [surfaces](std::vector<Instance>& into, Vec3 p, Quat q, Vec3 size, const DrawShape& s) {
        // Layer -1 means no texture. The test below also keeps SurfaceScale from being asked about
        // that layer.
        const int layer = surfaces ? SurfaceOf(s) : -1;
        into.push_back({{p.x, p.y, p.z}, {q.x, q.y, q.z, q.w}, {size.x, size.y, size.z},
                        {s.color.r, s.color.g, s.color.b, s.color.a}, s.flash,
                        {static_cast<float>(layer), layer >= 0 ? 1.0f / SurfaceScale(layer) : 0.0f}});
    };
    for (const DrawShape& s : shapes) {
        if (s.color.a <= 0.001f) continue;
        switch (s.kind) {
            case ShapeKind::Box: put(boxes_, s.position, s.rotation, s.size, s); break;
            case ShapeKind::Plane:
                // A plane is a box at least 2 cm thick, so one given without height still has
                // volume.
                put(boxes_, s.position, s.rotation, {s.size.x, std::max(s.size.y, 0.02f), s.size.z}, s);
                break;
            case ShapeKind::Sphere: put(spheres_, s.position, s.rotation, s.size, s); break;
            case ShapeKind::Cylinder: put(cylinders_, s.position, s.rotation, s.size, s); break;
            case ShapeKind::Capsule: {
                // The height includes the round ends. For a size of 0.5 by 1.8 the cylinder is 1.3
                // long and the spheres sit 0.65 either side of the middle, reaching 0.9 each way.
                // When the height is less than the width the cylinder has no length and both
                // spheres share the centre.
                const float middle = std::max(s.size.y - s.size.x, 0.0f);
                const Vec3 up = s.rotation.Rotate(Vec3::Up()) * (middle / 2);
                put(cylinders_, s.position, s.rotation, {s.size.x, middle, s.size.z}, s);
                put(spheres_, s.position + up, s.rotation, {s.size.x, s.size.x, s.size.z}, s);
                put(spheres_, s.position - up, s.rotation, {s.size.x, s.size.x, s.size.z}, s);
                break;
            }
        }
    }
    DrawInstances(box_, boxes_);
    DrawInstances(sphere_, spheres_);
    DrawInstances(cylinder_, cylinders_);
}

// One draw call for all the instances. Attributes 0 and 1 advance per vertex and come from the
// mesh; 2 to 7 advance per instance and come from the stream. The mesh's pointers are set before
// Fill, because those set after it must read the instance data.
void Renderer::DrawInstances(const Mesh& mesh, const std::vector<Instance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    streams_.Fill(instances.data(), instances.size() * sizeof(Instance));
    struct Attribute {
        GLuint index;
        GLint count;
        size_t offset;
    };
    // Slot, number of floats and offset for each field. The slots must match the vertex shader's,
    // and a field added to Instance needs a line here to reach it.
    const Attribute attributes[] = {{2, 3, offsetof(Instance, position)}, {3, 4, offsetof(Instance, rotation)},
                                    {4, 3, offsetof(Instance, size)},     {5, 4, offsetof(Instance, color)},
                                    {6, 1, offsetof(Instance, flash)},    {7, 2, offsetof(Instance, surface)}};
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.index);
        glVertexAttribPointer(a.index, a.count, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(a.offset));
        glVertexAttribDivisor(a.index, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    // The blob shades and the full-screen quads use the same vertex array, so the per-instance
    // slots are handed back switched off and with their divisors at zero.
    for (const Attribute& a : attributes) {
        glVertexAttribDivisor(a.index, 0);
        glDisableVertexAttribArray(a.index);
    }
}

void Renderer::DrawGun(const present::DrawView& view, const float* viewProjection) {
    const present::HeldGun& gun = view.gun;
    gunShapes_.clear();
    GunShapes(gun, view.camera.position, view.camera.rotation, gunShapes_);
    // Solid parts unblended, as the world's solid shapes are: blending reads back every pixel it writes.
    const bool solid = std::all_of(gunShapes_.begin(), gunShapes_.end(), [](const DrawShape& s) { return s.color.a >= 0.999f; });
    // One see-through part is enough to keep blending on for the whole gun.
    if (solid) glDisable(GL_BLEND);
    DrawShapes(gunShapes_, viewProjection, 0);
    glEnable(GL_BLEND);
    looks_->DrawGun(gun, view.camera.position, view.camera.rotation, viewProjection);
    if (gun.flash > 0) {
        // A short bright tongue at the muzzle, with a white-hot core.
        const GunModel& model = GunModelFor(gun.name);
        const GunPose pose = PoseGun(gun);
        constexpr float kScale = 0.55f;
        const Quat camera = view.camera.rotation;
        // `ahead` is in the model's units and shrinks by kScale with the muzzle, so the distances
        // passed below are divided by kScale to come out in metres.
        auto at = [&](float ahead) {
            return view.camera.position +
                   camera.Rotate(pose.offset + pose.rotation.Rotate((model.muzzle + Vec3{0, 0, ahead}) * kScale));
        };
        gunShapes_.clear();
        // At full flash d is 0.12: the flame is 0.264 m long and centred 0.096 m ahead, so it
        // begins just behind the muzzle. The core is 0.12 m long, centred 0.06 m ahead, and begins
        // right at it.
        const float d = 0.05f + 0.07f * gun.flash;
        DrawShape flame, core;
        flame.kind = core.kind = ShapeKind::Sphere;
        flame.rotation = core.rotation = camera * pose.rotation;
        flame.position = at(d * 0.8f / kScale);
        flame.size = {d, d, d * 2.2f};
        flame.color = {1.0f, 0.7f, 0.2f, 0.75f};
        core.position = at(d * 0.5f / kScale);
        core.size = {d * 0.45f, d * 0.45f, d};
        core.color = {1.0f, 0.97f, 0.85f, 1.0f};
        gunShapes_.push_back(flame);
        gunShapes_.push_back(core);
        DrawShapes(gunShapes_, viewProjection, 1);
    }
}

// A shop gun's picture ("gun3_picture" is Gun3) is the gun itself: its model lit as on a counter, turning
// slowly to and fro in front of a plain backdrop, drawn in the picture's rectangle among the widgets.
bool Renderer::DrawGunPreview(const present::DrawWidget& w) {
    const std::string_view sprite = w.sprite;
    constexpr std::string_view kPrefix = "gun", kSuffix = "_picture";
    // Exactly one digit between prefix and suffix: "gun3_picture" passes, while "gun12_picture" is
    // too long. False means the sprite is no gun picture and nothing was drawn; true means it was
    // dealt with, even where it is too small to show.
    if (sprite.size() != kPrefix.size() + 1 + kSuffix.size() || !sprite.starts_with(kPrefix) ||
        !sprite.ends_with(kSuffix) || sprite[kPrefix.size()] < '0' || sprite[kPrefix.size()] > '9')
        return false;
    const std::string name = "Gun" + std::string(1, sprite[kPrefix.size()]);
    const present::CanvasRect& r = w.rect;
    if (r.width < 8 || r.height < 8) return true;
    constexpr float kFlatQuad = 0;  // the widgets' plain colour
    Quad(r.x, r.y, r.width, r.height, {0.58f, 0.6f, 0.6f, w.alpha}, kFlatQuad);
    Quad(r.x, r.y + r.height * 0.66f, r.width, r.height * 0.34f, {0.4f, 0.34f, 0.28f, w.alpha}, kFlatQuad);
    // Draws the backdrop now, so that it lies under the gun, before the viewport and the program
    // change.
    FlushUi(0);
    if (w.alpha < 0.5f) return true;  // sliding in: the backdrop alone

    // The rectangle in framebuffer pixels, from the bottom left as GL counts them.
    const float framebufferHeight = uiArea_.height * textScale_;
    const auto px = static_cast<GLint>(std::lround((r.x - uiArea_.x) * textScale_));
    const auto width = static_cast<GLsizei>(std::lround(r.width * textScale_));
    const auto height = static_cast<GLsizei>(std::lround(r.height * textScale_));
    // Canvas heights count down from the top and GL's count up from the bottom. With a framebuffer
    // 1080 high, a scale of 1.5 and no margin above, a rectangle at y 100 and 200 high gets 1080 -
    // 150 - 300 = 630 as its lower edge.
    const auto py = static_cast<GLint>(std::lround(framebufferHeight - (r.y - uiArea_.y) * textScale_)) - height;
    if (width <= 0 || height <= 0) return true;

    // Set the first time a gun gets this far and shared by every preview, so they all turn in
    // step. The angle swings between -46 and 10 degrees, to and fro in about 9 seconds.
    static const auto shown = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - shown).count();
    const Quat turn = Quat::AngleAxis(-18 + 28 * std::sin(seconds * 0.7f), Vec3::Up()) *
                      Quat::AngleAxis(-6, Vec3::Forward());
    gunShapes_.clear();
    float radius = 0.1f;
    ShowcaseShapes(name, turn, gunShapes_, radius);

    // Seen from its right side, the barrel to the right, from far enough that the whole gun fits.
    constexpr float kFov = 30;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // Most of the width for the gun's length, as long as its height still fits.
    const float halfAcross = std::tan(kFov * kPi / 360.0f) * std::min(aspect, 1.8f);
    // Far enough that `radius` fills 0.8 of half the width: about 4.7 radii away in a square
    // picture, and about 2.6 at an aspect of 1.8 or wider. Past 1.8 the cap stops the eye from
    // coming nearer, which would cut the gun off above and below.
    const float distance = radius / (0.8f * halfAcross);
    const Vec3 eye{distance, radius * 0.25f, 0};
    const Quat look = Quat::LookRotation(Vec3{} - eye);
    const Matrix viewProjection = Multiply(Perspective(kFov, aspect), ViewMatrix(eye, look));

    glViewport(px, py, width, height);
    // The viewport does not limit glClear. The scissor keeps the depth clear within this
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(px, py, width, height);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Overwrites the day program's light and camera. That does no harm to the world, as DrawWorld
    // chooses lit_ and sets these uniforms again each frame.
    lit_ = litPrograms_.day;  // a counter by day: no lamps or torch
    glUseProgram(lit_);
    Uniform(lit_, "uSunDirection", Vec3{-0.45f, -0.7f, 0.55f}.Normalized());
    Uniform(lit_, "uSunColor", Vec3{0.95f, 0.9f, 0.82f});
    Uniform(lit_, "uAmbient", Vec3{0.55f, 0.56f, 0.6f});
    Uniform(lit_, "uCamera", eye);
    Uniform(lit_, "uFogColor", Vec3{0.1f, 0.11f, 0.12f});
    // Fog that starts a kilometre away leaves the gun untouched.
    glUniform2f(glGetUniformLocation(lit_, "uFog"), 1000.0f, 2000.0f);
    DrawShapes(gunShapes_, viewProjection.m, 0);

    // Puts back what the widgets after this one need: no depth test, no scissor, blending on and
    // the viewport over the whole framebuffer. Its size is recovered from uiArea_ and textScale_,
    // rounded because the division in Draw may not come back to a whole number.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, static_cast<GLsizei>(std::lround(uiArea_.width * textScale_)),
               static_cast<GLsizei>(std::lround(framebufferHeight)));
    glActiveTexture(GL_TEXTURE0);
    return true;
}

}  // namespace frontend
