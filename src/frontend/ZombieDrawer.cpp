/*
 * Draws the crowd with one indexed draw call for each zombie, bending a shared rest-pose mesh in
 * the vertex shader. Draw sorts the zombies by distance, poses each, picks a mesh by kind, width
 * and distance, and sends its bones and colours as uniforms. MeshesFor builds a kind's three
 * detail levels when first asked and keeps them in GL buffers until the destructor. Drawing and
 * destruction both need the GL context current.
 */
#include "frontend/ZombieDrawer.h"

#include <algorithm>
#include <cstddef>

#include "frontend/Animation.h"
#include "frontend/ModelLooks.h"
#include "frontend/Shaders.h"

namespace frontend {
namespace {

constexpr float kHitFlashSeconds = 0.15f;

// Each vertex follows two bones (rotation, then translation with scale) of the palette; its colour comes from
// its material and the zombie's own colours, with rips in the clothes and wounds on the skin where a hash of its
// place at rest says, so each zombie tears differently. Lit at the vertices like the shapes (the same
// quaternion turn, sun-and-sky light and scramble), sharing their fragment stage (grain and fog).
const char* const kSkinnedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aSkin;
layout(location = 3) in float aMaterial;
uniform mat4 uViewProjection;
uniform vec4 uBones[36];
uniform vec3 uShape;
uniform vec3 uSkinColor;
uniform vec3 uShirt;
uniform vec3 uTrousers;
uniform float uSeed;
uniform float uFlash;
out vec3 vWorld;
out vec3 vColor;
out float vAlpha;
out vec3 vNormal;
out vec3 vBase;
flat out vec2 vSurface;
void main() {
    vec3 p = aPosition * uShape;
    vec3 n0 = aNormal / uShape;
    int b0 = int(aSkin.x + 0.5);
    int b1 = int(aSkin.y + 0.5);
    vec4 q0 = uBones[2 * b0], t0 = uBones[2 * b0 + 1];
    vec4 q1 = uBones[2 * b1], t1 = uBones[2 * b1 + 1];
    vec3 world = mix(t1.xyz + t1.w * rotate(q1, p), t0.xyz + t0.w * rotate(q0, p), aSkin.z);
    vec3 n = normalize(mix(rotate(q1, n0), rotate(q0, n0), aSkin.z));
    vWorld = world;
    vNormal = n;
    vSurface = vec2(-1.0, 0.0);

    float m = aMaterial;
    vec3 cell = floor(aPosition * 9.0) + vec3(uSeed * 71.0, uSeed * 13.0, uSeed * 29.0);
    float tear = hash(cell);
    float grime = 0.78 + 0.3 * hash(cell + 17.0);
    vec3 c = uSkinColor;
    if (m > 0.5 && m < 1.5) c = tear > 0.78 ? uSkinColor * 0.85 : uShirt;
    else if (m > 1.5 && m < 2.5) c = tear > 0.86 ? uSkinColor * 0.85 : uTrousers;
    else if (m > 2.5 && m < 3.5) c = vec3(0.09, 0.03, 0.03);
    else if (m > 3.5 && m < 4.5) c = vec3(0.35, 0.03, 0.02);
    else if (m > 4.5 && m < 5.5) c = vec3(0.13, 0.1, 0.08);
    else if (m > 5.5) c = vec3(0.85, 0.8, 0.5);
    // Wounds: raw patches on the bare skin and under the rips.
    if (m < 0.5 && tear > 0.9) c = mix(c, vec3(0.4, 0.04, 0.03), 0.8);
    c *= grime;

    vec3 lit = m > 5.5 ? c : sunAndSky(c, n);  // the eyes catch the light
    vBase = c;
    vColor = mix(lit, vec3(1.0, 0.85, 0.8), uFlash * 0.6);
    vAlpha = 1.0;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Writes to the program in use, whichever one the name is looked up in, so the two must be the
// same. A name the program lacks gives location -1, which GL ignores.
void Uniform3(GLuint program, const char* name, Vec3 v) { glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z); }

}  // namespace

// Call it after glUseProgram with the same program, as Draw does.
void WorldLight::Apply(GLuint program) const {
    Uniform3(program, "uSunDirection", sunDirection);
    Uniform3(program, "uSunColor", sunColor);
    Uniform3(program, "uAmbient", ambient);
    Uniform3(program, "uCamera", camera);
    Uniform3(program, "uFogColor", fogColor);
    glUniform2f(glGetUniformLocation(program, "uFog"), fogStart, fogEnd);
    night.Apply(program);
}

ZombieDrawer::ZombieDrawer() {
    // The vertex source calls rotate, hash and sunAndSky without defining them, so the text it is
    // built with has to supply them.
    programs_ = LitPrograms::Build("skinned", kSkinnedVertex, kLitFragment, kLitShared);
    // Eight floats a bone: four for the rotation, three for the translation and one for the scale.
    // The shader's array has 36 vec4s, room for 18 bones, so a larger skeleton needs a larger
    // array there.
    palette_.resize(kBoneCount * 8);
}

ZombieDrawer::~ZombieDrawer() {
    for (KindMeshes& k : meshes_)
        for (Uploaded* u : {&k.near, &k.far, &k.least}) {
            glDeleteBuffers(1, &u->vertexBuffer);
            glDeleteBuffers(1, &u->indexBuffer);
        }
    programs_.Delete();
}

// Looks a mesh up by kind and exact width alone, so within a kind the width has to stand for the
// whole build. Draw holds on to a mesh's address across calls, so the container must not move its
// elements as it grows.
const ZombieDrawer::KindMeshes& ZombieDrawer::MeshesFor(const std::string& kind, const Build& build) {
    for (const KindMeshes& k : meshes_)
        if (k.kind == kind && k.width == build.width) return k;
    KindMeshes& k = meshes_.emplace_back();
    k.kind = kind;
    k.width = build.width;
    // Leaves the new buffers bound. Draw is not misled by that, because a mesh just made cannot be
    // the one it remembers as bound and so gets bound afresh. GL copies the data, so the mesh on
    // our side can go when the upload ends.
    auto upload = [&](Uploaded& into, Detail detail) {
        const SkinnedMeshData data = ZombieMesh(kind, build, detail);
        glGenBuffers(1, &into.vertexBuffer);
        glBindBuffer(GL_ARRAY_BUFFER, into.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(SkinnedVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &into.indexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, into.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                     data.indices.data(), GL_STATIC_DRAW);
        into.indexCount = static_cast<GLsizei>(data.indices.size());
    };
    upload(k.near, Detail::Near);
    upload(k.far, Detail::Far);
    upload(k.least, Detail::Least);
    return k;
}

void ZombieDrawer::Draw(const std::vector<present::DrawZombie>& zombies, const float* viewProjection,
                        const WorldLight& light) {
    // Cleared before the early return, so a frame without zombies does not report the last frame's
    // count.
    triangles_ = 0;
    if (!programs_.ready() || zombies.empty()) return;
    const GLuint program = programs_.For(light.night);
    glUseProgram(program);
    const GLint bonesAt = glGetUniformLocation(program, "uBones"), shapeAt = glGetUniformLocation(program, "uShape"),
                skinAt = glGetUniformLocation(program, "uSkinColor"), shirtAt = glGetUniformLocation(program, "uShirt"),
                trousersAt = glGetUniformLocation(program, "uTrousers"), seedAt = glGetUniformLocation(program, "uSeed"),
                flashAt = glGetUniformLocation(program, "uFlash");
    glUniformMatrix4fv(glGetUniformLocation(program, "uViewProjection"), 1, GL_FALSE, viewProjection);
    light.Apply(program);
    // Starts empty on each call, since other drawing may have changed the bindings in between. The
    // attributes go into whatever vertex array object is bound, and a core profile context needs
    // one bound by the caller.
    const Uploaded* bound = nullptr;
    // Nearest first: in a crowd the bodies in front hide most of those behind, whose pixels then fail the depth
    // test before they are shaded.
    order_.clear();
    for (size_t k = 0; k < zombies.size(); ++k)
        order_.push_back({Vec3::Distance(zombies[k].torso.position, light.camera), static_cast<unsigned>(k)});
    // Sorting also puts zombies of one detail level next to each other, which saves some buffer
    // changes.
    std::sort(order_.begin(), order_.end());
    for (const auto& [distance, index] : order_) {
        const present::DrawZombie& z = zombies[index];
        if (DrawnFromModel(z)) continue;  // a mod's model stands in for the body (ModelLooks)
        const PosedZombie posed = PoseZombie(z);
        const Looks& looks = posed.looks;
        const KindMeshes& meshes = MeshesFor(std::string(z.kind), looks.build);
        // The greater limit is tested first, so farBodies has to exceed nearBodies for the middle
        // mesh to be used at all. A zombie exactly at a limit gets the finer mesh.
        const Uploaded& mesh = distance > farBodies ? meshes.least : distance > nearBodies ? meshes.far : meshes.near;
        if (&mesh != bound) {
            // The vertex buffer must be bound before the pointers are set, because each
            // glVertexAttribPointer call records the buffer bound at that moment.
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
            const GLsizei stride = sizeof(SkinnedVertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinnedVertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinnedVertex, normal)));
            glEnableVertexAttribArray(2);
            // Reads three floats from a field of two: the third is the weight, so it must stay
            // directly behind bones in SkinnedVertex.
            glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinnedVertex, bones)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SkinnedVertex, material)));
            bound = &mesh;
        }
        // The mesh is at rest, so the palette needs the rest joints as well as the pose to carry a
        // vertex from its rest place into the world.
        Palette(posed.pose, posed.rest, palette_.data());
        // The count is in vec4s, two for each bone, not in floats.
        glUniform4fv(bonesAt, kBoneCount * 2, palette_.data());
        // Stretches the shared mesh before the bones turn it, so zombies of one mesh can still
        // differ in figure. The shader divides the normals by it, so no component may be zero.
        glUniform3f(shapeAt, looks.shape.x, looks.shape.y, looks.shape.z);
        glUniform3f(skinAt, looks.skin.r, looks.skin.g, looks.skin.b);
        glUniform3f(shirtAt, looks.shirt.r, looks.shirt.g, looks.shirt.b);
        glUniform3f(trousersAt, looks.trousers.r, looks.trousers.g, looks.trousers.b);
        // Shifts the cells the shader hashes for rips and wounds. The cells come from the rest
        // position, 1/9 of a unit wide, so the rips stay put on the body as it moves.
        glUniform1f(seedAt, looks.seed);
        // Fades from 1 to 0 over the flash time: 0.05 seconds after a hit it is 1 - 0.05 / 0.15,
        // about 0.67, which the shader turns into a 40% mix. A negative time means no flash, and
        // the dead never flash.
        const float flash = z.sinceHit >= 0 && z.sinceHit < kHitFlashSeconds && !z.dead ? 1 - z.sinceHit / kHitFlashSeconds : 0;
        glUniform1f(flashAt, flash);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        triangles_ += static_cast<size_t>(mesh.indexCount / 3);
    }
    // Left on, these two would also apply to later drawing with the same vertex array object that
    // uses fewer attributes. Attributes 0 and 1 stay enabled.
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(3);
}

}  // namespace frontend
