/*
 * Turns a body's proportions and a set of per-bone angles into transforms that can place skinned
 * vertices. The rest joints and a local pose are chained from the pelvis outward into a pose in
 * the body's own space, which can then be carried into the world and packed as a palette. The same
 * rest joints must serve the chaining, the point lookup and the palette, since each subtracts them
 * to get offsets from a joint.
 */
#include "frontend/Skeleton.h"

#include <cmath>

namespace frontend {
namespace {

// Indexed by Bone, so the rows must follow the enum's order. Each parent's index is below its
// child's, which lets Chain finish in one pass.
constexpr int kParents[kBoneCount] = {
    -1,          kPelvis,    kSpine,    kChest,  kNeck,   kHead,  // pelvis .. jaw
    kChest,      kUpperArmL, kForearmL,                            // left arm
    kChest,      kUpperArmR, kForearmR,                            // right arm
    kPelvis,     kThighL,    kShinL,                               // left leg
    kPelvis,     kThighR,    kShinR,                               // right leg
};

}  // namespace

// An index out of range gives -1 as well, the same answer as for the pelvis.
int ParentOf(int bone) { return bone >= 0 && bone < kBoneCount ? kParents[bone] : -1; }

BoneGroup GroupOf(int bone) {
    switch (bone) {
        case kHead:
        case kJaw: return BoneGroup::Head;
        case kPelvis:
        case kThighL:
        case kShinL:
        case kFootL:
        case kThighR:
        case kShinR:
        case kFootR: return BoneGroup::Legs;
        // Spine, chest, neck and both arms land here, and so does a value that is no bone.
        default: return BoneGroup::Torso;
    }
}

std::array<Vec3, kBoneCount> RestJoints(const Build& b) {
    // A grown man's joints; the hit boxes of the zombies' builder are laid out on the same heights
    // (legs to 0.9, torso to 1.5, the head's centre at 1.68).
    const float w = b.width, h = b.height, s = b.width * b.shoulders;
    std::array<Vec3, kBoneCount> j{};
    j[kPelvis] = {0, 0.90f * h, 0};
    j[kSpine] = {0, 1.02f * h, 0};
    j[kChest] = {0, 1.22f * h, 0};
    j[kNeck] = {0, 1.45f * h, 0};
    j[kHead] = {0, 1.55f * h, 0.01f * w};
    j[kJaw] = {0, 1.61f * h, 0.03f * w};
    for (int side = -1; side <= 1; side += 2) {
        const float x = static_cast<float>(side);
        // The joints of a limb are reached as upper + 1 and upper + 2, so each limb must stay
        // consecutive in the enum. Only the arms spread with the shoulders: at width 1 and
        // shoulders 1.2 the upper arm sits at x = 0.24, the thigh still at 0.1.
        const int upper = side < 0 ? kUpperArmL : kUpperArmR;
        j[upper] = {x * 0.2f * s, 1.41f * h, 0};
        j[upper + 1] = {x * 0.23f * s, 1.13f * h, 0};
        j[upper + 2] = {x * 0.245f * s, 0.88f * h, 0.01f * w};
        const int thigh = side < 0 ? kThighL : kThighR;
        j[thigh] = {x * 0.1f * w, 0.88f * h, 0};
        j[thigh + 1] = {x * 0.1f * w, 0.48f * h, 0.01f * w};
        j[thigh + 2] = {x * 0.1f * w, 0.08f * h, 0};
    }
    return j;
}

std::array<float, kBoneCount> LocalPose::Ones() {
    std::array<float, kBoneCount> a{};
    // Value-initialised scales would be zero and shrink every bone to a point.
    a.fill(1.0f);
    return a;
}

Quat AnglesToRotation(Vec3 d) {
    return Quat::AngleAxis(d.y, Vec3::Up()) * Quat::AngleAxis(d.x, Vec3::Right()) * Quat::AngleAxis(d.z, Vec3::Forward());
}

SkeletonPose Chain(const LocalPose& pose, const std::array<Vec3, kBoneCount>& rest) {
    SkeletonPose out{};
    for (int b = 0; b < kBoneCount; ++b) {
        const Quat local = AnglesToRotation(pose.angles[b]);
        const int p = kParents[b];
        if (p < 0) {
            out[b].rotation = local;
            out[b].position = rest[b] + pose.pelvisOffset;
            out[b].scale = pose.scales[b];
            continue;
        }
        out[b].rotation = out[p].rotation * local;
        // The offset stretches by the parent's scale, not the bone's own: with the chest at 1.2,
        // the neck's 0.23 above it becomes 0.276.
        out[b].position = out[p].position + out[p].rotation.Rotate(rest[b] - rest[p]) * out[p].scale;
        out[b].scale = out[p].scale * pose.scales[b];
    }
    return out;
}

SkeletonPose Carried(const SkeletonPose& pose, Vec3 position, Quat rotation) {
    SkeletonPose out = pose;
    for (BoneTransform& t : out) {
        t.rotation = rotation * t.rotation;
        t.position = position + rotation.Rotate(t.position);
    }
    return out;
}

Vec3 PointOnBone(const SkeletonPose& pose, const std::array<Vec3, kBoneCount>& rest, int bone, Vec3 restPoint) {
    const BoneTransform& t = pose[bone];
    return t.position + t.rotation.Rotate(restPoint - rest[bone]) * t.scale;
}

Quat Nlerp(Quat a, Quat b, float t) {
    // The shorter way round.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so b is negated when it lies in the opposite half.
    const float s = dot < 0 ? -1.0f : 1.0f;
    Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Too short to normalise without dividing by nearly zero.
    if (len < 1e-6f) return a;
    return {q.x / len, q.y / len, q.z / len, q.w / len};
}

void Palette(const SkeletonPose& pose, const std::array<Vec3, kBoneCount>& rest, float* out) {
    for (int b = 0; b < kBoneCount; ++b) {
        const BoneTransform& t = pose[b];
        // Folds the rest joint into the translation, so the result agrees with PointOnBone. The
        // caller's buffer must hold kBoneCount * 8 floats, 144 in all.
        const Vec3 origin = t.position - t.rotation.Rotate(rest[b]) * t.scale;
        float* o = out + b * 8;
        o[0] = t.rotation.x;
        o[1] = t.rotation.y;
        o[2] = t.rotation.z;
        o[3] = t.rotation.w;
        o[4] = origin.x;
        o[5] = origin.y;
        o[6] = origin.z;
        o[7] = t.scale;
    }
}

}  // namespace frontend
