#pragma once
// Draws a view of the scene into the current OpenGL context's framebuffer:
// the 3D world (sky, lit shapes in fog, blob shades, blasts), the gun in hand,
// then the widgets over it. The world fills the framebuffer at any aspect (the
// vertical field of view is the setting, the horizontal one follows); the
// 1280 x 720 canvas keeps its aspect, centred, and the widgets the view has
// placed beyond it (present::ScreenLayout) reach the framebuffer's edges.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "frontend/Gl.h"
#include "frontend/Meshes.h"
#include "frontend/NightLights.h"
#include "frontend/Quality.h"
#include "frontend/StreamBuffers.h"
#include "platform/present/DrawView.h"

namespace frontend {

class TextCache;
struct PicturePainter;
class ZombieDrawer;
class ModelLooks;
class SurfaceTextures;
class Impacts;

// Where the canvas lands in a framebuffer of the given size, in pixels.
struct CanvasViewport {
    int x = 0, y = 0, width = 0, height = 0;
    float scale = 1;  // pixels per canvas unit
    int framebufferWidth = 0, framebufferHeight = 0;
};
CanvasViewport FitCanvas(int framebufferWidth, int framebufferHeight);
// A framebuffer pixel (top-left origin) as a canvas point, beyond the canvas's own
// 1280 x 720 where the framebuffer reaches further; false outside the framebuffer.
bool ToCanvas(const CanvasViewport& viewport, float pixelX, float pixelY, float& canvasX, float& canvasY);

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False (with an error line) when a shader failed; drawing is then skipped.
    bool ready() const { return ready_; }
    void Draw(const present::DrawView& view, int framebufferWidth, int framebufferHeight);
    // What the next frames spend (high and full scale until told); the render scale is a percent of the
    // drawable, clamped to 25..100.
    void SetQuality(const QualityChoices& choices);
    const QualityChoices& quality() const { return quality_; }
    // Whether an image widget's picture name has a drawing ("" is a plain panel in its colour).
    static bool HasPicture(std::string_view sprite);

private:
    struct Instance {
        float position[3];
        float rotation[4];
        float size[3];
        float color[4];
        float flash;
        float surface[2];  // layer (-1 none), repeats per metre
    };
    struct UiVertex {
        float x, y, u, v;
        float r, g, b, a;
        float mode;
    };
    void DrawWorld(const present::DrawView& view, float aspect);
    // The world into its own smaller framebuffer, stretched over the target's.
    void DrawWorldScaled(const present::DrawView& view, int framebufferWidth, int framebufferHeight, GLint target);
    // With `surfaces`, the world's boxes and drums get their surface layers.
    void DrawShapes(const std::vector<present::DrawShape>& shapes, const float* viewProjection, float emissive,
                    bool surfaces = false);
    void DrawInstances(const Mesh& mesh, const std::vector<Instance>& instances);
    void DrawGun(const present::DrawView& view, const float* viewProjection);
    void DrawUi(const present::DrawView& view);
    void DrawFeedback(const present::DrawView& view);  // hit markers and bite arcs (Feedback.cpp)
    void Quad(float x, float y, float w, float h, present::Color color, float mode, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1);
    void FlushUi(GLuint texture);
    void DrawText(const present::DrawWidget& w, const CanvasViewport& viewport);
    void DrawMinimap(const present::DrawView& view, const present::DrawWidget& frame);
    void DrawAmmo(const present::HeldGun& gun, const present::ScreenLayout& layout);
    // False (and one error line per name) for a picture without a drawing, which is left out.
    bool DrawPicture(const present::DrawWidget& w);
    bool DrawGunPreview(const present::DrawWidget& w);  // a shop gun's picture as its model, turning
    friend struct PicturePainter;

    bool ready_ = false;
    QualityChoices quality_;
    struct WorldTarget {
        GLuint framebuffer = 0, colour = 0, depth = 0;
        int width = 0, height = 0, targetWidth = 0, targetHeight = 0;
        bool doubled = false;  // exactly half the target's size each way
    } scaled_;
    float textScale_ = 1;  // framebuffer pixels per canvas unit this frame
    present::CanvasRect uiArea_;  // the framebuffer in canvas units this frame
    GLuint vao_ = 0;
    GLuint nearestTexels_ = 0;  // a sampler for the surfaces that reads the nearest texel of the nearest level
    LitPrograms litPrograms_;
    GLuint lit_ = 0;  // the one of litPrograms_ this frame's light needs
    GLuint shadow_ = 0, sky_ = 0, ui_ = 0, uiFlat_ = 0, uiGlyphs_ = 0, stretch_ = 0, double_ = 0;
    Mesh box_, sphere_, cylinder_;
    GLuint quadBuffer_ = 0;
    StreamBuffers streams_;  // each draw's instances or widget corners in a buffer of its own
    std::vector<Instance> boxes_, spheres_, cylinders_;
    std::vector<float> shades_;
    std::vector<UiVertex> uiVertices_;
    std::vector<present::DrawShape> gunShapes_, solid_, seeThrough_, blood_, sorted_;
    std::vector<std::pair<float, unsigned>> farness_;  // a solid shape's distance from the eye, its index
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<ZombieDrawer> zombies_;
    std::unique_ptr<ModelLooks> looks_;  // mods' models in place of generated zombies and guns
    std::unique_ptr<SurfaceTextures> surfaces_;
    std::unique_ptr<Impacts> impacts_;
    std::vector<present::DrawShape> impactShapes_, sparks_;
    std::string ammoText_;
    std::set<std::string, std::less<>> missingPictures_;
};

}  // namespace frontend
