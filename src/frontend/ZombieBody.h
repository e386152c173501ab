#pragma once
// A zombie kind's body as a skinned mesh, made from a parametric figure:
// a torso of rings from the hips to the shoulders, limbs as tubes bending at
// the knees and elbows, hands and feet, a neck, a skull with eyes and a jaw
// that opens. Each vertex follows one or two bones of the skeleton and names
// its material (skin, shirt, trousers, ...); the zombie's own colours, rips
// and wounds are given when it is drawn. Near bodies have about 700
// triangles, far ones about 300, the least (for the distance at low
// quality) about 150.
#include <string_view>
#include <vector>

#include "frontend/Skeleton.h"

namespace frontend {

enum BodyMaterial : int { kSkinMaterial, kShirtMaterial, kTrousersMaterial, kDarkMaterial, kWoundMaterial,
                          kShoeMaterial, kEyeMaterial };

struct SkinnedVertex {
    float position[3];
    float normal[3];
    float bones[2];  // the bones it follows
    float weight;    // of the first bone; the second takes the rest
    float material;
};

struct SkinnedMeshData {
    std::vector<SkinnedVertex> vertices;
    std::vector<unsigned> indices;
    size_t Triangles() const { return indices.size() / 3; }
};

enum class Detail { Far, Near, Least };

// The body of a kind ("Walker", "Runner", "Brute") for its build, at rest (the skeleton's rest joints).
SkinnedMeshData ZombieMesh(std::string_view kind, const Build& build, Detail detail);

}  // namespace frontend
