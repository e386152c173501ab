#pragma once
// Draws the zombies of a view as skinned bodies: one mesh per kind and
// level of detail, made on first sight, posed on the processor (18 bones)
// and skinned in the vertex shader; the zombie's colours, rips and wounds
// are uniforms. Needs the caller's vertex array bound and depth testing on.
#include <string>
#include <utility>
#include <vector>

#include "frontend/Gl.h"
#include "frontend/NightLights.h"
#include "frontend/ZombieBody.h"
#include "platform/present/DrawView.h"

namespace frontend {

struct WorldLight {
    Vec3 sunDirection, sunColor, ambient, camera, fogColor;
    float fogStart = 25, fogEnd = 110;
    NightLights night;

    // Into the lit program in use: the sun, sky, fog, the eye and the night's lights.
    void Apply(GLuint program) const;
};

class ZombieDrawer {
public:
    // Within nearBodies a body is drawn with its near mesh, beyond farBodies with its least (the quality's choice).
    float nearBodies = 10.0f, farBodies = 1e9f;

    ZombieDrawer();
    ~ZombieDrawer();
    ZombieDrawer(const ZombieDrawer&) = delete;
    ZombieDrawer& operator=(const ZombieDrawer&) = delete;

    bool ready() const { return programs_.ready(); }
    void Draw(const std::vector<present::DrawZombie>& zombies, const float* viewProjection, const WorldLight& light);
    // Triangles drawn by the last Draw.
    size_t triangles() const { return triangles_; }

private:
    struct Uploaded {
        GLuint vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    struct KindMeshes {
        std::string kind;
        float width = 0;
        Uploaded near, far, least;
    };
    const KindMeshes& MeshesFor(const std::string& kind, const Build& build);

    LitPrograms programs_;
    std::vector<KindMeshes> meshes_;
    std::vector<float> palette_;
    std::vector<std::pair<float, unsigned>> order_;  // distance from the eye, index in the view
    size_t triangles_ = 0;
};

}  // namespace frontend
