#pragma once
// Looks drawn from mods' model files (platform/data/ModelFile) instead of the
// generated ones: a zombie's body held rigid on its root (toppling over once
// it is killed), the gun in hand in the generated gun's place and moves.
// Each file is read once, on first sight, and kept for the process; one that
// no longer loads (changed since the data was checked) is named in one error
// line and the generated look is drawn instead. Lit like the zombies, with
// the same hit flash. Needs the caller's vertex array bound and depth testing on.
#include <string_view>
#include <vector>

#include "frontend/Gl.h"
#include "frontend/ZombieDrawer.h"
#include "platform/data/ModelFile.h"
#include "platform/present/DrawView.h"

namespace frontend {

// Whether this zombie or gun is drawn from its model: it names one and the
// file loads (the first call for a file reads it). The generated drawing
// leaves out what this says is drawn here.
bool DrawnFromModel(const present::DrawZombie& zombie);
bool DrawnFromModel(const present::HeldGun& gun);

// Where a model's origin goes in the world, how it is turned and scaled.
struct ModelPlace {
    present::Vec3 position;
    present::Quat rotation;
    float scale = 1;
};
// A standing zombie's model stands on its feet, facing its way; a killed
// one's topples over the way the shot that killed it went (backwards
// without one) and lies on the ground where it stood, no part of `mesh`
// below the feet.
ModelPlace PlaceZombieModel(const present::DrawZombie& zombie, const platform::data::ModelMesh& mesh);
// The gun's model is held as the generated gun is (frontend::PoseGun), its
// origin in the hand, drawn at the same share of life size.
ModelPlace PlaceGunModel(const present::HeldGun& gun, present::Vec3 eye, present::Quat camera);

class ModelLooks {
public:
    ModelLooks();
    ~ModelLooks();
    ModelLooks(const ModelLooks&) = delete;
    ModelLooks& operator=(const ModelLooks&) = delete;

    bool ready() const { return programs_.ready(); }
    // The zombies drawn from models; keeps `light` for the frame's DrawGun.
    void DrawZombies(const std::vector<present::DrawZombie>& zombies, const float* viewProjection, const WorldLight& light);
    void DrawGun(const present::HeldGun& gun, present::Vec3 eye, present::Quat camera, const float* viewProjection);
    size_t triangles() const { return triangles_; }  // drawn since the last DrawZombies began

private:
    struct Uploaded {
        std::string file;
        GLuint vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        const platform::data::ModelMesh* mesh = nullptr;
    };
    const Uploaded* MeshFor(std::string_view file);
    void Use(const float* viewProjection);
    void DrawOne(const Uploaded& mesh, const ModelPlace& place, float flash);

    LitPrograms programs_;
    GLuint program_ = 0;  // the one of programs_ the drawing in hand needs, and its uniforms
    GLint viewProjection_ = -1, turn_ = -1, place_ = -1, flash_ = -1;
    WorldLight light_{};
    std::vector<Uploaded> meshes_;
    size_t triangles_ = 0;
};

}  // namespace frontend
