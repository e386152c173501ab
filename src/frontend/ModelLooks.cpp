/*
 * Reads model files into a process-wide cache, works out where each model stands, and draws it
 * with a day or a night program. DrawZombies comes first in a frame: it stores the light and
 * restarts the triangle count, both of which DrawGun then uses. Each draw goes from MeshFor, which
 * uploads a file on first use, through Use, which sets the program and its uniforms, to DrawOne. A
 * file that failed to load stays in the cache as null, so it is neither read nor reported again.
 */
#include "frontend/ModelLooks.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "frontend/GunModel.h"
#include "frontend/Shaders.h"
#include "platform/data/ModelFile.h"
#include "platform/engine/Debug.h"

namespace frontend {
namespace {

using present::Quat;
using present::Vec3;

constexpr float kHitFlashSeconds = 0.15f;  // as the generated bodies flash
constexpr float kHeldScale = 0.55f;        // the generated guns' parts are life size, held nearer and drawn smaller
constexpr float kFallSeconds = 0.7f;       // from the killing shot to lying on the ground
constexpr float kPi = 3.14159265358979f;

// Each corner placed by the model's turn, place and scale, lit at the vertex
// like the generated bodies (the shapes' shared quaternion turn and
// sun-and-sky light); the fragment stage (grain, fog and the night's lamps and
// torch) is the shapes'.
const char* const kModelVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uTurn;
uniform vec4 uPlace;
uniform float uFlash;
out vec3 vWorld;
out vec3 vColor;
out float vAlpha;
out vec3 vNormal;
out vec3 vBase;
flat out vec2 vSurface;
void main() {
    vec3 world = uPlace.xyz + rotate(uTurn, aPosition * uPlace.w);
    vec3 n = normalize(rotate(uTurn, aNormal));
    vWorld = world;
    vNormal = n;
    vSurface = vec2(-1.0, 0.0);
    vec3 lit = sunAndSky(aColor.rgb, n);
    vBase = aColor.rgb;
    vColor = mix(lit, vec3(1.0, 0.85, 0.8), uFlash * 0.6);
    vAlpha = 1.0;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The files read so far: a mesh, or null for one that did not load (said once).
std::map<std::string, std::shared_ptr<const platform::data::ModelMesh>, std::less<>>& Loaded() {
    // Entries are never erased, so the plain pointers MeshOf hands out stay good while the program
    // runs. The transparent std::less<> lets a string_view be looked up without making a string.
    static std::map<std::string, std::shared_ptr<const platform::data::ModelMesh>, std::less<>> files;
    return files;
}

const platform::data::ModelMesh* MeshOf(std::string_view file) {
    if (file.empty()) return nullptr;
    auto& files = Loaded();
    auto it = files.find(file);
    if (it == files.end()) {
        auto mesh = std::make_shared<platform::data::ModelMesh>();
        const std::filesystem::path path{std::string(file)};
        std::string why;
        // Its buffers' paths never hold "..": the model's own folder holds all it may read.
        if (!platform::data::LoadModelFile(path, path.parent_path(), *mesh, why)) {
            engine::Debug::LogError("model " + std::string(file) + " " + why + "; its generated look is drawn instead");
            mesh.reset();
        }
        // A failure is stored as well: the null entry is what keeps the next call from reading the
        // file again.
        it = files.emplace(std::string(file), std::move(mesh)).first;
    }
    return it->second.get();
}

}  // namespace

bool DrawnFromModel(const present::DrawZombie& zombie) { return MeshOf(zombie.model) != nullptr; }
bool DrawnFromModel(const present::HeldGun& gun) { return MeshOf(gun.model) != nullptr; }

// The mesh is needed only for its bounds, which keep a falling body above the ground. A zombie
// that is not dead gets its own position, rotation and scale unchanged.
ModelPlace PlaceZombieModel(const present::DrawZombie& zombie, const platform::data::ModelMesh& mesh) {
    ModelPlace place{zombie.position, zombie.rotation, zombie.modelScale};
    if (!zombie.dead) return place;
    // Only the level part of the shot's direction counts. A shot straight down, or no direction at
    // all, leaves almost no length to normalize, so the body then falls opposite to its facing.
    Vec3 away{zombie.hitDirection.x, 0, zombie.hitDirection.z};
    if (away.Length() < 1e-3f) away = zombie.rotation.Rotate(Vec3::Forward()) * -1.0f;
    away = away.Normalized();
    // Tipped about the feet, faster as it goes, until it lies flat: the top toward `away`.
    const float t = std::clamp(zombie.sinceDeath / kFallSeconds, 0.0f, 1.0f);
    // The yaw that points along `away`: 0 degrees for +z, 90 for +x.
    const Quat toward = Quat::AngleAxis(std::atan2(away.x, away.z) * 180 / kPi, Vec3::Up());
    // Read from the right: the zombie's own turn, then the yaw undone, the tilt about the sideways
    // axis, and the yaw put back, so the body tips toward `away` whichever way it faced. The angle
    // grows with the square of time: at 0.35 s t is 0.5 and the tilt 22.5 degrees, and from 0.7 s
    // it stays at 90.
    place.rotation = toward * Quat::AngleAxis(90 * t * t, Vec3::Right()) * toward.Inverse() * zombie.rotation;
    // Starting from 0 means the body can be raised but never pulled down.
    float lowest = 0;
    // The three bits of `corner` choose min or max on x, y and z, so 5 is max x, min y, max z. The
    // turned box encloses the turned mesh, so if its lowest corner is 0.2 under the origin,
    // lifting by 0.2 clears every vertex.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 c{(corner & 1 ? mesh.max : mesh.min)[0], (corner & 2 ? mesh.max : mesh.min)[1],
                     (corner & 4 ? mesh.max : mesh.min)[2]};
        lowest = std::min(lowest, place.rotation.Rotate(c * place.scale).y);
    }
    place.position.y -= lowest;
    return place;
}

ModelPlace PlaceGunModel(const present::HeldGun& gun, Vec3 eye, Quat camera) {
    const GunPose pose = PoseGun(gun);
    // The pose is relative to the camera, so its offset is turned by the camera before the eye is
    // added, and its rotation is applied before the camera's.
    return {eye + camera.Rotate(pose.offset), camera * pose.rotation, kHeldScale * gun.modelScale};
}

ModelLooks::ModelLooks() {
    programs_ = LitPrograms::Build("model", kModelVertex, kLitFragment, kLitShared);
}

// The OpenGL context the buffers were made in must still be current here.
ModelLooks::~ModelLooks() {
    for (Uploaded& u : meshes_) {
        glDeleteBuffers(1, &u.vertexBuffer);
        glDeleteBuffers(1, &u.indexBuffer);
    }
    programs_.Delete();
}

// The pointer leads into a vector that grows with each new file, so use it before the next call.
// Null means the file did not load.
const ModelLooks::Uploaded* ModelLooks::MeshFor(std::string_view file) {
    for (const Uploaded& u : meshes_)
        if (u.file == file) return &u;
    const platform::data::ModelMesh* mesh = MeshOf(file);
    if (!mesh) return nullptr;
    Uploaded& u = meshes_.emplace_back();
    u.file = std::string(file);
    glGenBuffers(1, &u.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, u.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(platform::data::ModelVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &u.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    u.indexCount = static_cast<GLsizei>(mesh->indices.size());
    u.mesh = mesh;
    return &u;
}

// Uniform locations belong to one program, so they are looked up again after the choice between
// day and night. The program must be in use before any uniform is set. `light_` must already hold
// the frame's light.
void ModelLooks::Use(const float* viewProjection) {
    program_ = programs_.For(light_.night);
    glUseProgram(program_);
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    turn_ = glGetUniformLocation(program_, "uTurn");
    place_ = glGetUniformLocation(program_, "uPlace");
    flash_ = glGetUniformLocation(program_, "uFlash");
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, viewProjection);
    light_.Apply(program_);
}

void ModelLooks::DrawOne(const Uploaded& mesh, const ModelPlace& place, float flash) {
    using platform::data::ModelVertex;
    // The attribute pointers below refer to whichever array buffer is bound when they are set, so
    // this comes first.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    const GLsizei stride = sizeof(ModelVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ModelVertex, color)));
    const Quat& q = place.rotation;
    glUniform4f(turn_, q.x, q.y, q.z, q.w);
    glUniform4f(place_, place.position.x, place.position.y, place.position.z, place.scale);
    glUniform1f(flash_, flash);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    // The colour attribute is switched off again so that it does not stay enabled in the caller's
    // vertex array for drawing that has no such attribute; 0 and 1 stay on.
    glDisableVertexAttribArray(2);
    triangles_ += static_cast<size_t>(mesh.indexCount / 3);
}

void ModelLooks::DrawZombies(const std::vector<present::DrawZombie>& zombies, const float* viewProjection,
                             const WorldLight& light) {
    // Stored before the early return, as DrawGun takes its light from here.
    light_ = light;
    triangles_ = 0;
    if (!programs_.ready()) return;
    bool used = false;
    for (const present::DrawZombie& z : zombies) {
        const Uploaded* mesh = z.model.empty() ? nullptr : MeshFor(z.model);
        if (!mesh) continue;
        // The program is set up at the first zombie that has a model, so a frame without one
        // changes no OpenGL state here.
        if (!used) Use(viewProjection);
        used = true;
        // Fades from 1 to 0 over the flash time: 0.05 s after a hit it is about 0.67. A negative
        // `sinceHit` gives no flash, nor does a dead zombie.
        const float flash =
            z.sinceHit >= 0 && z.sinceHit < kHitFlashSeconds && !z.dead ? 1 - z.sinceHit / kHitFlashSeconds : 0;
        DrawOne(*mesh, PlaceZombieModel(z, *mesh->mesh), flash);
    }
}

void ModelLooks::DrawGun(const present::HeldGun& gun, Vec3 eye, Quat camera, const float* viewProjection) {
    if (!programs_.ready() || gun.model.empty()) return;
    const Uploaded* mesh = MeshFor(gun.model);
    if (!mesh) return;
    // Set up afresh, since DrawZombies may have drawn nothing and other drawing may have changed
    // the program since.
    Use(viewProjection);
    DrawOne(*mesh, PlaceGunModel(gun, eye, camera), 0);
}

}  // namespace frontend
