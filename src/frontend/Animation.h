#pragma once
// A zombie's animation: clips of keyframe curves per bone channel (idle,
// walk or run, bite, hit reactions by body part, stagger, death), blended by
// what the zombie is doing, and the pose placed where its hit boxes are.
// Standing, the skeleton is posed in the zombie's own space and carried by
// its feet; fallen, each group of bones rides its loose part (legs, torso,
// head), so the drawn body is always where a shot finds it. Everything is a
// function of the zombie's view record: one frame poses it the same as a
// running game would have at that moment.
#include <array>
#include <string_view>
#include <vector>

#include "frontend/Skeleton.h"
#include "platform/engine/Curve.h"
#include "platform/present/DrawView.h"

namespace frontend {

// One animated value: an angle of a bone, the pelvis's offset, a bone's scale, or a foot's place in the stride.
struct Channel {
    enum Kind { Pitch, Yaw, Roll, OffsetX, OffsetY, OffsetZ, Scale, FootAhead, FootLift };
    int bone = kPelvis;  // for the foot channels: the thigh of that leg
    Kind kind = Pitch;
    engine::Curve curve;
    float shift = 0;  // of a looping clip: read this much later in the loop (the right leg half a stride on)
};

struct Clip {
    float length = 1;  // seconds, or one gait cycle for walks (their time is the phase 0..1)
    bool loops = false;
    std::vector<Channel> channels;
};

// What the clips drive before the legs are solved: bone angles, the pelvis, scales, and the feet's
// targets (ahead in units of the stride's reach, lift in metres).
struct ClipPose {
    LocalPose local;
    float footAhead[2] = {0, 0};  // left, right
    float footLift[2] = {0, 0};
    bool feetPlanted = false;  // whether the feet channels speak (the legs then follow them)
    void AddScaled(const ClipPose& other, float weight);
};
ClipPose Sample(const Clip& clip, float time);

struct Gait {
    float stance = 0.6f;  // the share of a cycle a foot is on the ground
    float reach = 0.18f;  // metres the ankle is ahead (or behind) at a step's ends, for a build of 1
    float CycleLength(float width) const { return 2 * reach * width / stance; }  // the feet never slide
};

struct ClipSet {
    Gait gait;
    Clip idle, walk, bite, hitHead, hitTorso, hitLegs, stagger, death;
};
// "Walker" (a shuffle, hunched, arms out), "Runner" (leaning, lurching, arms flailing), "Brute" (broad, upright,
// heavy rolling stomp); an unknown kind walks as a walker.
const ClipSet& ClipsFor(std::string_view kind);

// The build of a zombie from its hit boxes and its identity: no two alike, each inside its boxes.
struct Looks {
    Build build;        // the kind's own proportions (its mesh is made for them)
    Vec3 shape{1, 1, 1};  // this zombie's scale across, up and deep, on top of the kind's mesh
    float seed = 0;     // 0..1: its rips and wounds
    engine::Color skin, shirt, trousers;
};
Looks LooksOf(const present::DrawZombie& zombie);
Build KindBuild(const present::DrawZombie& zombie);

// Where the hit boxes' centres sit on a standing zombie of this build (the zombies' builder's layout).
struct RestParts {
    Vec3 legs, torso, head;
};
RestParts RestPartsOf(const present::DrawZombie& zombie);

// Where a fallen zombie's legs are drawn: on its legs' box once that lies down. A corpse's legs box can be left
// standing on end by the fall (a stump nobody could read as a body); then the legs lie on from the fallen torso,
// where a whole body would have them. Corpses count nothing when shot, so no hit is drawn in the wrong place.
present::ZombiePart DrawnLegs(const present::DrawZombie& zombie);

struct PosedZombie {
    std::array<Vec3, kBoneCount> rest;  // this zombie's joints at rest (the kind's, scaled by its shape)
    SkeletonPose pose;                  // in the world
    Looks looks;
};
PosedZombie PoseZombie(const present::DrawZombie& zombie);

}  // namespace frontend
