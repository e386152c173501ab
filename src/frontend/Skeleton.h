#pragma once
// A zombie's skeleton: eighteen bones from the pelvis out, their joints at
// rest for a body of a given build, and a pose as a world transform per bone
// (rotation, joint position, scale). The mesh is skinned against the rest
// joints, so a bone's palette entry moves a rest-space vertex to the world.
#include <array>

#include "platform/engine/Math.h"

namespace frontend {

using engine::Quat;
using engine::Vec3;

enum Bone : int {
    kPelvis,
    kSpine,
    kChest,
    kNeck,
    kHead,
    kJaw,
    kUpperArmL,
    kForearmL,
    kHandL,
    kUpperArmR,
    kForearmR,
    kHandR,
    kThighL,
    kShinL,
    kFootL,
    kThighR,
    kShinR,
    kFootR,
    kBoneCount
};

// Each bone's parent (the pelvis has none: -1); parents come before their children.
int ParentOf(int bone);

// Which hit box a bone lives in: its joint stays inside that box.
enum class BoneGroup { Legs, Torso, Head };
BoneGroup GroupOf(int bone);

// Proportions of one body. Widths scale across (x) and depth (z), height along y.
struct Build {
    float width = 1;   // the kind's bulk times this zombie's build
    float height = 1;  // this zombie's stature, 1 for the kind's full height
    float shoulders = 1;  // a brute's are broader than his hips
};

// Joints at rest, in the zombie's own space (feet at the origin, +z ahead, +x right).
std::array<Vec3, kBoneCount> RestJoints(const Build& build);

struct BoneTransform {
    Quat rotation;
    Vec3 position;  // where the joint is
    float scale = 1;
};
using SkeletonPose = std::array<BoneTransform, kBoneCount>;

// Local rotations per bone (relative to the parent, at rest all identity) and
// the pelvis moved off its rest place: the form an animation clip produces.
struct LocalPose {
    std::array<Vec3, kBoneCount> angles{};  // degrees about x (pitch), y (yaw), z (roll), applied y, x, z
    Vec3 pelvisOffset;
    std::array<float, kBoneCount> scales = Ones();
    static std::array<float, kBoneCount> Ones();
};

Quat AnglesToRotation(Vec3 degrees);

// Chains the local pose down from the pelvis, in the zombie's own space.
SkeletonPose Chain(const LocalPose& pose, const std::array<Vec3, kBoneCount>& rest);
// The same pose carried by a rigid transform (a zombie's feet in the world, say).
SkeletonPose Carried(const SkeletonPose& pose, Vec3 position, Quat rotation);

// A point fixed to a bone (given in rest space) where the pose puts it.
Vec3 PointOnBone(const SkeletonPose& pose, const std::array<Vec3, kBoneCount>& rest, int bone, Vec3 restPoint);

Quat Nlerp(Quat a, Quat b, float t);

// Per bone two vec4s for the shader: the rotation, then the translation with the scale in w, such that
// a rest vertex v lands at translation + scale * rotate(rotation, v).
void Palette(const SkeletonPose& pose, const std::array<Vec3, kBoneCount>& rest, float* out);

}  // namespace frontend
