/*
 * Turns one zombie's drawing state into a full skeleton pose, worked out afresh on each call.
 * PoseZombie first derives looks and rest joints from the zombie's identity and box sizes, then
 * picks the kind's clips, which are built once and shared. For a living zombie the clips are
 * weighted and summed, the legs are solved last against the foot targets, and the bones are
 * chained and carried to its place. For a dead one the limbs ride the separately moving body
 * parts, after a short fade from the standing pose.
 */
#include "frontend/Animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>

namespace frontend {
namespace {

using present::DrawZombie;
using present::ZombieBodyPart;

constexpr float kPi = 3.14159265358979f;
constexpr float kBlendSeconds = 0.15f;  // clips fade in and out over this
constexpr float kDeathBlend = 0.15f;    // from the last standing pose onto the loose parts
constexpr float kHeadBurstSeconds = 0.05f;

// A time in the clip's own units and a value: degrees for angles, a length for offsets.
struct Key {
    float time, value;
};

// A smooth curve through the keys (Catmull-Rom slopes); a looping one takes its end slopes across the seam.
engine::Curve Smooth(std::initializer_list<Key> keys, bool loops, float length) {
    // A looping channel needs its first and last keys one clip length apart with equal values, or
    // the seam jumps. For keys (0, 0), (0.3, -0.02), (0.8, 0.02), (1, 0), the key before the first
    // is taken as (-0.2, 0.02), giving a slope of -0.04 / 0.5 = -0.08; the last key gets the same
    // slope from (1.3, -0.02).
    std::vector<Key> k(keys);
    std::vector<engine::Keyframe> out;
    const size_t n = k.size();
    for (size_t i = 0; i < n; ++i) {
        float slope = 0;
        if (n >= 2) {
            Key before = i > 0 ? k[i - 1] : k[i], after = i + 1 < n ? k[i + 1] : k[i];
            if (loops && i == 0 && n > 2) before = {k[n - 2].time - length, k[n - 2].value};
            if (loops && i + 1 == n && n > 2) after = {k[1].time + length, k[1].value};
            if (after.time > before.time) slope = (after.value - before.value) / (after.time - before.time);
            // A one-shot clip starts and ends at rest, so its ends are level.
            if (!loops && (i == 0 || i + 1 == n)) slope = 0;
        }
        out.push_back({k[i].time, k[i].value, slope, slope});
    }
    return engine::Curve(std::move(out));
}

// Collects channels into one clip through chained calls. Length and looping are fixed first
// because Add needs both to shape the curves. Done moves the clip out, so a builder serves for one
// clip.
struct ClipBuilder {
    Clip clip;
    ClipBuilder(float length, bool loops) {
        clip.length = length;
        clip.loops = loops;
    }
    // The shift is a share of the clip's length, not seconds; Sample multiplies it out. Several
    // channels may drive the same bone, and their values add up.
    ClipBuilder& Add(int bone, Channel::Kind kind, std::initializer_list<Key> keys, float shift = 0) {
        clip.channels.push_back({bone, kind, Smooth(keys, clip.loops, clip.length), shift});
        return *this;
    }
    // The same channel on both sides, the right half a loop on if asked. Mirrored (rolls and yaws), the values
    // are given for the right side, positive outward, and the left takes them turned about.
    ClipBuilder& Both(int leftBone, int rightBone, Channel::Kind kind, std::initializer_list<Key> keys, bool mirror,
                      float rightShift) {
        if (!mirror) {
            Add(leftBone, kind, keys);
            return Add(rightBone, kind, keys, rightShift);
        }
        // Turning the values about means negating the tangents as well, or the curve would bulge
        // the wrong way between keys. The left side gets no shift; only the right one does.
        std::vector<engine::Keyframe> flipped = Smooth(keys, clip.loops, clip.length).keys();
        for (engine::Keyframe& f : flipped) {
            f.value = -f.value;
            f.inTangent = -f.inTangent;
            f.outTangent = -f.outTangent;
        }
        clip.channels.push_back({leftBone, kind, engine::Curve(std::move(flipped)), 0});
        return Add(rightBone, kind, keys, rightShift);
    }
    // A stride: planted for the stance share of the cycle (sliding back at the ground's speed), then lifted and
    // carried forward; the right foot half a cycle behind the left.
    ClipBuilder& Feet(float stance, float lift) {
        // The foot goes from 1 ahead to 1 behind, in units of the gait's reach, during the stance
        // share, so the slope is -2 / stance: about -3.23 at 0.62. Matching tangents at both ends
        // of the stance make that stretch a straight line, hence a steady speed. Stance must lie
        // strictly between 0 and 1.
        const float slope = -2.0f / stance;
        std::vector<engine::Keyframe> ahead = {{0, 1, 0, slope}, {stance, -1, slope, 0}, {1, 1, 0, slope}};
        clip.channels.push_back({kThighL, Channel::FootAhead, engine::Curve(ahead), 0});
        clip.channels.push_back({kThighR, Channel::FootAhead, engine::Curve(ahead), 0.5f});
        // The lift peaks halfway through the swing: at 0.62 + 0.19 = 0.81 of the cycle for a
        // stance of 0.62.
        const float mid = stance + (1 - stance) / 2;
        // Flat through the stance (a smooth curve would dip the planted foot into the ground).
        const std::vector<engine::Keyframe> up = {{0, 0, 0, 0}, {stance, 0, 0, 0}, {mid, lift, 0, 0}, {1, 0, 0, 0}};
        for (int thigh : {kThighL, kThighR})
            clip.channels.push_back({thigh, Channel::FootLift, engine::Curve(up), thigh == kThighR ? 0.5f : 0.0f});
        return *this;
    }
    Clip Done() { return std::move(clip); }
};

// Adds one channel's value to the pose, so the order of channels does not matter. The foot arrays
// hold the left foot at 0 and the right at 1, and the comparison with kThighR yields that index. A
// scale channel is a change from the bone's normal size, not the size itself.
void Apply(ClipPose& pose, const Channel& c, float value) {
    switch (c.kind) {
        case Channel::Pitch: pose.local.angles[c.bone].x += value; break;
        case Channel::Yaw: pose.local.angles[c.bone].y += value; break;
        case Channel::Roll: pose.local.angles[c.bone].z += value; break;
        case Channel::OffsetX: pose.local.pelvisOffset.x += value; break;
        case Channel::OffsetY: pose.local.pelvisOffset.y += value; break;
        case Channel::OffsetZ: pose.local.pelvisOffset.z += value; break;
        case Channel::Scale: pose.local.scales[c.bone] += value; break;
        case Channel::FootAhead:
            pose.footAhead[c.bone == kThighR] += value;
            pose.feetPlanted = true;
            break;
        case Channel::FootLift: pose.footLift[c.bone == kThighR] += value; break;
    }
}

// Eases from 0 to 1 between the edges with level ends, and holds 0 and 1 outside them. The edges
// must differ, since their distance is divided by.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// How much of a one-shot clip shows `since` seconds after it began: in and out over the blend time.
float Envelope(const Clip& clip, float since) {
    // The half-blend head start makes a reaction show at once: the weight is 0.5 at the first
    // instant and full after 0.075 s. This causes no jump, because the bite, hit and stagger clips
    // all start from zero. The way out takes the last 0.15 s, so a bite of 0.55 s begins to fade
    // at 0.4 s.
    if (since < 0 || since >= clip.length) return 0;
    return std::min(Smoothstep(0, kBlendSeconds, since + kBlendSeconds * 0.5f),
                    1 - Smoothstep(clip.length - kBlendSeconds, clip.length, since));
}

// ---- The kinds' clips ----

Clip WalkerWalk(float stance) {
    // The walk clips last 1, because they are sampled by the share of the stride done and not by
    // seconds. Negative pitch swings a hanging limb forward, so these arms reach ahead, the left
    // higher than the right. The pelvis is lowest at 0 and 0.5, when a foot lands, and shifts
    // sideways over the leg that carries the weight: toward -x around 0.3, while the right foot is
    // in the air.
    ClipBuilder b(1, true);
    b.Feet(stance, 0.04f)
        .Add(kPelvis, Channel::OffsetY, {{0, -0.012f}, {0.25f, 0}, {0.5f, -0.012f}, {0.75f, 0}, {1, -0.012f}})
        .Add(kPelvis, Channel::OffsetX, {{0, 0}, {0.3f, -0.02f}, {0.8f, 0.02f}, {1, 0}})
        .Add(kPelvis, Channel::Yaw, {{0, -5}, {0.5f, 5}, {1, -5}})
        .Add(kPelvis, Channel::Roll, {{0, 0}, {0.3f, 3}, {0.8f, -3}, {1, 0}})
        .Add(kSpine, Channel::Pitch, {{0, 5}, {0.5f, 6}, {1, 5}})
        .Add(kSpine, Channel::Yaw, {{0, 4}, {0.5f, -4}, {1, 4}})
        .Add(kChest, Channel::Pitch, {{0, 5}, {0.25f, 6}, {0.5f, 5}, {0.75f, 6}, {1, 5}})
        .Add(kNeck, Channel::Pitch, {{0, -2}, {1, -2}})
        .Add(kHead, Channel::Pitch, {{0, -6}, {0.5f, -4}, {1, -6}})
        .Add(kHead, Channel::Roll, {{0, 10}, {0.5f, 13}, {1, 10}})
        .Add(kJaw, Channel::Pitch, {{0, 12}, {0.5f, 16}, {1, 12}})
        .Add(kUpperArmL, Channel::Pitch, {{0, -76}, {0.5f, -68}, {1, -76}})
        .Add(kUpperArmR, Channel::Pitch, {{0, -56}, {0.5f, -64}, {1, -56}})
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 6}, {1, 6}}, true, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, -12}, {0.5f, -18}, {1, -12}}, false, 0.5f)
        .Both(kHandL, kHandR, Channel::Pitch, {{0, 20}, {1, 20}}, false, 0);
    return b.Done();
}

Clip WalkerIdle() {
    // Idles run in seconds, unlike the walks. The sway of the pelvis is small because the feet
    // stay put: without foot channels their targets remain below the body and the legs bend to
    // suit.
    ClipBuilder b(3, true);
    b.Add(kPelvis, Channel::OffsetX, {{0, 0}, {1.5f, 0.015f}, {3, 0}})
        .Add(kSpine, Channel::Pitch, {{0, 6}, {1.5f, 8}, {3, 6}})
        .Add(kSpine, Channel::Roll, {{0, -2}, {1.5f, 2}, {3, -2}})
        .Add(kChest, Channel::Pitch, {{0, 5}, {3, 5}})
        .Add(kHead, Channel::Roll, {{0, 8}, {1, 14}, {2.2f, 10}, {3, 8}})
        .Add(kHead, Channel::Pitch, {{0, -4}, {1.5f, 2}, {3, -4}})
        .Add(kJaw, Channel::Pitch, {{0, 8}, {1.2f, 18}, {3, 8}})
        .Add(kUpperArmL, Channel::Pitch, {{0, -55}, {1.5f, -48}, {3, -55}})
        .Add(kUpperArmR, Channel::Pitch, {{0, -40}, {1.5f, -47}, {3, -40}})
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 8}, {3, 8}}, true, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, -15}, {1.5f, -22}, {3, -15}}, false, 0.5f)
        .Both(kHandL, kHandR, Channel::Pitch, {{0, 25}, {3, 25}}, false, 0);
    return b.Done();
}

Clip RunnerRun(float stance) {
    // A stance below half the cycle makes this a run: with 0.4 the left foot is down from 0 to 0.4
    // and the right from 0.5 to 0.9, leaving two moments with both in the air. The walker's 0.62
    // has both down for a while instead.
    ClipBuilder b(1, true);
    b.Feet(stance, 0.045f)
        .Add(kPelvis, Channel::OffsetY, {{0, -0.03f}, {0.19f, 0.005f}, {0.5f, -0.03f}, {0.69f, 0.005f}, {1, -0.03f}})
        .Add(kPelvis, Channel::Yaw, {{0, -8}, {0.5f, 8}, {1, -8}})
        .Add(kPelvis, Channel::Roll, {{0, 4}, {0.5f, -4}, {1, 4}})
        .Add(kSpine, Channel::Pitch, {{0, 8}, {0.25f, 11}, {0.5f, 8}, {0.75f, 11}, {1, 8}})
        .Add(kSpine, Channel::Roll, {{0, -7}, {0.5f, 7}, {1, -7}})  // the lurch from side to side
        .Add(kSpine, Channel::Yaw, {{0, 10}, {0.5f, -10}, {1, 10}})
        .Add(kChest, Channel::Pitch, {{0, 3}, {1, 3}})
        .Add(kNeck, Channel::Pitch, {{0, -4}, {1, -4}})
        .Add(kHead, Channel::Pitch, {{0, -14}, {0.25f, -8}, {0.5f, -14}, {0.75f, -8}, {1, -14}})
        .Add(kHead, Channel::Roll, {{0, 6}, {0.5f, -9}, {1, 6}})
        .Add(kJaw, Channel::Pitch, {{0, 22}, {0.5f, 14}, {1, 22}})
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, 30}, {0.5f, -55}, {1, 30}}, false, 0.5f)
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 28}, {0.5f, 12}, {1, 28}}, true, 0.5f)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, -55}, {0.5f, -85}, {1, -55}}, false, 0.5f)
        .Both(kHandL, kHandR, Channel::Pitch, {{0, 10}, {1, 10}}, false, 0);
    return b.Done();
}

Clip RunnerIdle() {
    ClipBuilder b(1.6f, true);
    b.Add(kPelvis, Channel::OffsetY, {{0, -0.02f}, {0.8f, -0.03f}, {1.6f, -0.02f}})
        .Add(kSpine, Channel::Pitch, {{0, 9}, {0.8f, 11}, {1.6f, 9}})
        .Add(kHead, Channel::Yaw, {{0, -25}, {0.35f, 20}, {0.5f, 18}, {0.9f, -10}, {1.6f, -25}})  // twitching
        .Add(kHead, Channel::Pitch, {{0, -10}, {0.6f, -4}, {1.6f, -10}})
        .Add(kJaw, Channel::Pitch, {{0, 18}, {0.4f, 6}, {0.8f, 24}, {1.6f, 18}})
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, -30}, {0.8f, -42}, {1.6f, -30}}, false, 0.8f)
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 22}, {1.6f, 22}}, true, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, -60}, {0.8f, -70}, {1.6f, -60}}, false, 0.4f);
    return b.Done();
}

Clip BruteWalk(float stance) {
    // The spine rolls against the pelvis (-7 against 5 at 0.3), so the hips rock hard while the
    // trunk tilts only about 2 degrees.
    ClipBuilder b(1, true);
    b.Feet(stance, 0.04f)
        .Add(kPelvis, Channel::OffsetY, {{0, -0.035f}, {0.3f, 0}, {0.5f, -0.035f}, {0.8f, 0}, {1, -0.035f}})
        .Add(kPelvis, Channel::OffsetX, {{0, 0}, {0.3f, -0.045f}, {0.8f, 0.045f}, {1, 0}})
        .Add(kPelvis, Channel::Roll, {{0, 0}, {0.3f, 5}, {0.8f, -5}, {1, 0}})
        .Add(kSpine, Channel::Roll, {{0, 0}, {0.3f, -7}, {0.8f, 7}, {1, 0}})
        .Add(kSpine, Channel::Pitch, {{0, 3}, {1, 3}})
        .Add(kChest, Channel::Yaw, {{0, 8}, {0.5f, -8}, {1, 8}})  // the shoulders roll with each stomp
        .Add(kChest, Channel::Pitch, {{0, 2}, {1, 2}})
        .Add(kNeck, Channel::Pitch, {{0, 14}, {1, 14}})
        .Add(kHead, Channel::Pitch, {{0, -16}, {0.5f, -13}, {1, -16}})
        .Add(kJaw, Channel::Pitch, {{0, 6}, {0.5f, 9}, {1, 6}})
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, 12}, {0.5f, -16}, {1, 12}}, false, 0.5f)
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 16}, {1, 16}}, true, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, -22}, {0.5f, -30}, {1, -22}}, false, 0.5f)
        .Both(kHandL, kHandR, Channel::Pitch, {{0, 15}, {1, 15}}, false, 0);
    return b.Done();
}

Clip BruteIdle() {
    ClipBuilder b(2.6f, true);
    b.Add(kPelvis, Channel::OffsetY, {{0, 0}, {1.3f, -0.012f}, {2.6f, 0}})
        .Add(kChest, Channel::Pitch, {{0, 2}, {1.3f, -1}, {2.6f, 2}})  // heavy breathing
        .Add(kNeck, Channel::Pitch, {{0, 12}, {2.6f, 12}})
        .Add(kHead, Channel::Pitch, {{0, -12}, {1.3f, -9}, {2.6f, -12}})
        .Add(kHead, Channel::Yaw, {{0, -6}, {1.3f, 6}, {2.6f, -6}})
        .Add(kJaw, Channel::Pitch, {{0, 4}, {1.3f, 10}, {2.6f, 4}})
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 16}, {1.3f, 19}, {2.6f, 16}}, true, 0)
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, -6}, {1.3f, -2}, {2.6f, -6}}, false, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, -25}, {2.6f, -25}}, false, 0);
    return b.Done();
}

// One-shot clips, the same for every kind (their weights differ), given for a hit from straight ahead
// (pitch) and one pushing toward +x (roll, yaw).
Clip Bite() {
    // The arms reach out first (-30 at 0.12 s) and then the forearms pull in (-35 at 0.3 s), while
    // the jaw opens and shuts twice. Every channel starts and ends at zero, as it is added over
    // the idle or walk.
    ClipBuilder b(0.55f, false);
    // A short lunge: the head must stay inside its hit box even when a hit throws it too.
    b.Add(kSpine, Channel::Pitch, {{0, 0}, {0.15f, 1.5f}, {0.35f, 0.75f}, {0.55f, 0}})
        .Add(kChest, Channel::Pitch, {{0, 0}, {0.15f, 2}, {0.55f, 0}})
        .Add(kNeck, Channel::Pitch, {{0, 0}, {0.12f, 2}, {0.55f, 0}})
        .Add(kHead, Channel::Pitch, {{0, 0}, {0.15f, -5}, {0.55f, 0}})
        .Add(kJaw, Channel::Pitch, {{0, 0}, {0.1f, 26}, {0.2f, -12}, {0.3f, 20}, {0.42f, -12}, {0.55f, 0}})
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, 0}, {0.12f, -30}, {0.3f, 8}, {0.55f, 0}}, false, 0)
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 0}, {0.12f, -8}, {0.3f, 10}, {0.55f, 0}}, true, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, 0}, {0.12f, 12}, {0.3f, -35}, {0.55f, 0}}, false, 0);
    return b.Done();
}

Clip HitHead() {
    // Peaks within 0.08 s and takes the rest of the clip to settle, so the jolt reads as a blow.
    // The negative neck and head pitch throws the head back.
    ClipBuilder b(0.4f, false);
    b.Add(kNeck, Channel::Pitch, {{0, 0}, {0.06f, -8}, {0.4f, 0}})
        .Add(kHead, Channel::Pitch, {{0, 0}, {0.06f, -12}, {0.4f, 0}})
        .Add(kHead, Channel::Roll, {{0, 0}, {0.06f, -18}, {0.4f, 0}})
        .Add(kJaw, Channel::Pitch, {{0, 0}, {0.06f, 16}, {0.4f, 0}})
        .Add(kSpine, Channel::Pitch, {{0, 0}, {0.08f, -3}, {0.4f, 0}})
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, 0}, {0.08f, 18}, {0.4f, 0}}, false, 0);
    return b.Done();
}

Clip HitTorso() {
    ClipBuilder b(0.45f, false);
    b.Add(kSpine, Channel::Pitch, {{0, 0}, {0.07f, -7}, {0.45f, 0}})
        .Add(kChest, Channel::Pitch, {{0, 0}, {0.07f, -6}, {0.45f, 0}})
        .Add(kSpine, Channel::Roll, {{0, 0}, {0.07f, -6}, {0.45f, 0}})
        .Add(kChest, Channel::Yaw, {{0, 0}, {0.07f, 16}, {0.45f, 0}})
        .Add(kHead, Channel::Pitch, {{0, 0}, {0.1f, 8}, {0.45f, 0}})
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, 0}, {0.08f, 22}, {0.45f, 0}}, false, 0)
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 0}, {0.08f, 14}, {0.45f, 0}}, true, 0);
    return b.Done();
}

Clip HitLegs() {
    ClipBuilder b(0.5f, false);
    b.Add(kPelvis, Channel::OffsetY, {{0, 0}, {0.09f, -0.04f}, {0.5f, 0}})  // the knees give
        .Add(kPelvis, Channel::Roll, {{0, 0}, {0.09f, -6}, {0.5f, 0}})
        .Add(kSpine, Channel::Pitch, {{0, 0}, {0.1f, 4}, {0.5f, 0}})
        .Add(kHead, Channel::Pitch, {{0, 0}, {0.1f, 3}, {0.5f, 0}})
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 0}, {0.1f, 20}, {0.5f, 0}}, true, 0);
    return b.Done();
}

Clip Stagger() {
    // Goes back and down, then swings a little past upright (spine pitch -6, then 4) before it
    // settles. It is played on top of the hit clip, so the two sets of angles add up.
    ClipBuilder b(0.9f, false);
    b.Add(kPelvis, Channel::OffsetZ, {{0, 0}, {0.2f, -0.05f}, {0.5f, -0.03f}, {0.9f, 0}})
        .Add(kPelvis, Channel::OffsetY, {{0, 0}, {0.25f, -0.05f}, {0.9f, 0}})
        .Add(kSpine, Channel::Pitch, {{0, 0}, {0.15f, -6}, {0.45f, 4}, {0.9f, 0}})
        .Add(kSpine, Channel::Roll, {{0, 0}, {0.2f, -8}, {0.5f, 5}, {0.9f, 0}})
        .Add(kNeck, Channel::Pitch, {{0, 0}, {0.15f, -5}, {0.5f, 5}, {0.9f, 0}})
        .Add(kJaw, Channel::Pitch, {{0, 0}, {0.2f, 20}, {0.9f, 0}})
        .Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, 0}, {0.2f, -45}, {0.55f, 10}, {0.9f, 0}}, false, 0)
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 0}, {0.2f, 35}, {0.9f, 0}}, true, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, 0}, {0.2f, -30}, {0.9f, 0}}, false, 0);
    return b.Done();
}

// In the frames of the loose parts: arms thrown out as it goes down, then slack; knees folding a little.
Clip Death() {
    // Unlike the other one-shots it neither starts nor ends at zero: no envelope fades it, and its
    // last keys are the slack pose. FallenPose goes on sampling it after 1.2 s. The leg angles
    // here count, since SolveLegs is not run for the fallen pose.
    ClipBuilder b(1.2f, false);
    b.Both(kUpperArmL, kUpperArmR, Channel::Pitch, {{0, -50}, {0.3f, -95}, {1.2f, -20}}, false, 0)
        .Both(kUpperArmL, kUpperArmR, Channel::Roll, {{0, 5}, {0.3f, 60}, {1.2f, 45}}, true, 0)
        .Both(kForearmL, kForearmR, Channel::Pitch, {{0, -20}, {0.4f, -10}, {1.2f, -35}}, false, 0)
        .Both(kHandL, kHandR, Channel::Pitch, {{0, 10}, {1.2f, 30}}, false, 0)
        .Add(kJaw, Channel::Pitch, {{0, 10}, {0.5f, 32}, {1.2f, 24}})
        .Both(kThighL, kThighR, Channel::Roll, {{0, 0}, {1.2f, 4}}, true, 0)
        .Both(kShinL, kShinR, Channel::Pitch, {{0, 0}, {0.4f, 22}, {1.2f, 10}}, false, 0);
    return b.Done();
}

// The idle and walk are the kind's own; the one-shot clips are built alike for every set, so only
// gait, idle and walk tell the kinds apart.
ClipSet Make(Gait gait, Clip idle, Clip walk) {
    ClipSet set;
    set.gait = gait;
    set.idle = std::move(idle);
    set.walk = std::move(walk);
    set.bite = Bite();
    set.hitHead = HitHead();
    set.hitTorso = HitTorso();
    set.hitLegs = HitLegs();
    set.stagger = Stagger();
    set.death = Death();
    return set;
}

// Scrambles the bits so that neighbouring identities give unrelated results. The multiplications
// wrap, which is well defined for unsigned numbers. Zero maps to zero, and LooksOf adds a constant
// before each call.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// The alpha of the input is dropped: the result is opaque.
engine::Color Shade(engine::Color c, float by) { return {c.r * by, c.g * by, c.b * by, 1}; }

// The legs reach for their feet's targets: the thigh and knee of each leg from the hip to the ankle.
void SolveLegs(LocalPose& local, const ClipPose& clip, const std::array<Vec3, kBoneCount>& rest, float reach) {
    // Chained once with the legs still unsolved, only to learn where the clips have put the
    // pelvis. This must therefore run after all clips are mixed. The thigh, shin and foot angles
    // below are set rather than added to, so pitch channels on the legs of a standing clip would
    // be lost.
    const SkeletonPose chained = Chain(local, rest);
    const BoneTransform& pelvis = chained[kPelvis];
    const Quat toPelvis = pelvis.rotation.Inverse();
    for (int side = 0; side < 2; ++side) {
        const int thigh = side == 0 ? kThighL : kThighR;
        const Vec3 hip = rest[thigh], knee = rest[thigh + 1], ankle = rest[thigh + 2];
        const float l1 = (knee - hip).Length(), l2 = (ankle - knee).Length();
        // Where the ankle should be in the zombie's space, then seen from the pelvis at rest.
        const Vec3 target{ankle.x, ankle.y + clip.footLift[side], clip.footAhead[side] * reach};
        const Vec3 seen = toPelvis.Rotate(target - pelvis.position) + rest[kPelvis];
        const Vec3 d = seen - hip;
        // Held short of full stretch, so the knee never locks straight, and above 0.35 of it,
        // which also keeps the divisions below away from zero. A target out of reach leaves the
        // foot short of it.
        const float length = std::clamp(d.Length(), 0.35f * (l1 + l2), 0.999f * (l1 + l2));
        const float toward = std::atan2(-d.z, -d.y);
        const float lean = std::asin(std::clamp(d.x / std::max(d.Length(), 1e-4f), -1.0f, 1.0f));
        // The law of cosines gives the angle at the hip between thigh and ankle line (a) and the
        // inner angle of the knee (k). With both bones 0.4 long and the ankle 0.4 straight below
        // the hip, both are 60 degrees: the thigh pitches -60, forward, and the shin 180 - 60 =
        // 120, back under the hip.
        const float a = std::acos(std::clamp((l1 * l1 + length * length - l2 * l2) / (2 * l1 * length), -1.0f, 1.0f));
        const float k = std::acos(std::clamp((l1 * l1 + l2 * l2 - length * length) / (2 * l1 * l2), -1.0f, 1.0f));
        const float thighPitch = (toward - a) * 180 / kPi, shinPitch = (kPi - k) * 180 / kPi;
        local.angles[thigh].x = thighPitch;
        local.angles[thigh].z = lean * 180 / kPi;
        local.angles[thigh + 1].x = shinPitch;
        // The foot stays level with the ground, whatever the pelvis and leg do.
        local.angles[thigh + 2].x = -(thighPitch + shinPitch) - local.angles[kPelvis].x;
        local.angles[thigh + 2].z = -local.angles[thigh].z - local.angles[kPelvis].z;
    }
}

}  // namespace

// Adds a weighted pose to this one. Scales rest at 1, so only their difference from 1 is weighted:
// 0.5 at weight 0.5 gives 0.75. Weights that sum to 1 blend poses, as for idle and walk; anything
// further is laid on top.
void ClipPose::AddScaled(const ClipPose& o, float w) {
    for (int b = 0; b < kBoneCount; ++b) {
        local.angles[b] += o.local.angles[b] * w;
        local.scales[b] += (o.local.scales[b] - 1) * w;
    }
    local.pelvisOffset += o.local.pelvisOffset * w;
    for (int s = 0; s < 2; ++s) {
        footAhead[s] += o.footAhead[s] * w;
        footLift[s] += o.footLift[s] * w;
    }
    feetPlanted = feetPlanted || o.feetPlanted;
}

ClipPose Sample(const Clip& clip, float time) {
    ClipPose pose;
    for (const Channel& c : clip.channels) {
        float t = time + c.shift * clip.length;
        // The double fmod brings negative times into the loop too: -0.2 in a clip of length 1
        // becomes 0.8. One-shot clips are not wrapped.
        if (clip.loops && clip.length > 0) t = std::fmod(std::fmod(t, clip.length) + clip.length, clip.length);
        Apply(pose, c, c.curve.Evaluate(t));
    }
    return pose;
}

const ClipSet& ClipsFor(std::string_view kind) {
    // Built on first use and then shared by all zombies. The stance is given twice, to the gait
    // and to the walk clip, and the two must agree: for a planted foot not to skate, a cycle has
    // to cover 2 * reach / stance, or 0.34 / 0.62, about 0.55, for a walker of width 1.
    static const ClipSet walker = Make({.stance = 0.62f, .reach = 0.17f}, WalkerIdle(), WalkerWalk(0.62f));
    static const ClipSet runner = Make({.stance = 0.4f, .reach = 0.16f}, RunnerIdle(), RunnerRun(0.4f));
    static const ClipSet brute = Make({.stance = 0.66f, .reach = 0.15f}, BruteIdle(), BruteWalk(0.66f));
    if (kind == "Runner") return runner;
    if (kind == "Brute") return brute;
    return walker;
}

Build KindBuild(const DrawZombie& z) {
    Build b;
    // Dividing by the torso part's width at bulk 1 recovers the bulk: a torso 0.825 wide gives
    // 1.5.
    b.width = std::clamp(z.torso.size.x / 0.55f, 0.5f, 2.0f);  // the kind's bulk, as its hit boxes are made
    b.shoulders = z.kind == "Brute" ? 1.12f : z.kind == "Runner" ? 0.95f : 1.0f;
    return b;
}

Looks LooksOf(const DrawZombie& z) {
    Looks l;
    l.build = KindBuild(z);
    // Everything random here comes from the identity, so a zombie keeps its looks from frame to
    // frame without their being stored. Each draw moves h on, so adding or removing one changes
    // all the draws after it.
    uint32_t h = Mix(z.identity + 0x9e3779b9u);
    auto next = [&h] {
        h = Mix(h + 0x6d2b79f5u);
        // The top 24 bits over 2^24 fit a float exactly and stay below 1, so a draw times 8 gives
        // an index of 0 to 7.
        return static_cast<float>(h >> 8) / 16777216.0f;
    };
    // Thinner and shorter only: the body never leaves its boxes.
    const float build = 0.88f + 0.12f * next();
    l.shape = {build, 0.965f + 0.035f * next(), build};
    l.seed = next();
    static constexpr engine::Color kShirts[] = {
        {0.32f, 0.38f, 0.5f}, {0.7f, 0.68f, 0.6f}, {0.55f, 0.16f, 0.14f}, {0.36f, 0.4f, 0.26f},
        {0.42f, 0.42f, 0.44f}, {0.62f, 0.5f, 0.22f}, {0.16f, 0.16f, 0.18f}, {0.5f, 0.3f, 0.42f},
    };
    static constexpr engine::Color kTrousers[] = {
        {0.18f, 0.24f, 0.38f}, {0.3f, 0.22f, 0.15f}, {0.45f, 0.4f, 0.3f}, {0.2f, 0.2f, 0.22f}, {0.12f, 0.12f, 0.13f},
    };
    l.shirt = Shade(kShirts[static_cast<int>(next() * 8) % 8], 0.85f + 0.25f * next());
    l.trousers = Shade(kTrousers[static_cast<int>(next() * 5) % 5], 0.85f + 0.25f * next());
    // The kind's skin, greyed and darkened a little or a lot.
    const float grey = 0.15f + 0.3f * next(), dark = 0.85f + 0.25f * next();
    const engine::Color s = z.skin;
    const float mean = (s.r + s.g + s.b) / 3;
    // Each channel moves part of the way to their mean: 0.6 with a mean of 0.45 and grey 0.3
    // becomes 0.555. The brightness factor runs from 0.85 to just under 1.1, so some come out a
    // little lighter.
    l.skin = Shade({s.r + (mean - s.r) * grey, s.g + (mean - s.g) * grey, s.b + (mean - s.b) * grey}, dark);
    return l;
}

// The parts' centres in an upright zombie, worked out from the box heights: 0.9 and 0.6 give 0.45,
// 1.2 and 1.68, the same as the table the zombie is built from.
RestParts RestPartsOf(const DrawZombie& z) {
    const float legs = z.legs.size.y, torso = z.torso.size.y;
    return {{0, legs / 2, 0}, {0, legs + torso / 2, 0}, {0, legs + torso + 0.18f, 0}};
}

present::ZombiePart DrawnLegs(const DrawZombie& z) {
    // Legs tilted more than about 45 degrees from the vertical have fallen and are drawn where
    // they are. Otherwise they are placed as if still joined to the torso, 0.75 below its centre
    // along its own axis for the usual boxes, so that a body on the ground does not leave its legs
    // standing.
    if (std::abs(z.legs.rotation.Rotate(Vec3::Up()).y) < 0.7f) return z.legs;
    const RestParts parts = RestPartsOf(z);
    present::ZombiePart legs = z.legs;
    legs.rotation = z.torso.rotation;
    legs.position = z.torso.position + z.torso.rotation.Rotate(parts.legs - parts.torso);
    return legs;
}

namespace {

// The joints shrink with the zombie's shape, so bone lengths measured from them later already fit
// its size.
std::array<Vec3, kBoneCount> ScaledRest(const Looks& looks) {
    std::array<Vec3, kBoneCount> rest = RestJoints(looks.build);
    for (Vec3& j : rest) j = {j.x * looks.shape.x, j.y * looks.shape.y, j.z * looks.shape.z};
    return rest;
}

// Standing: the kind's idle and walk by its speed, with a bite, a hit and a stagger over them; in its own space.
SkeletonPose StandingPose(const DrawZombie& z, const ClipSet& clips, const std::array<Vec3, kBoneCount>& rest,
                          float width) {
    const float cycle = clips.gait.CycleLength(width);
    // The stride follows the distance walked, not time, so the feet keep pace with the ground at
    // any speed and stop when the zombie does.
    const float phase = std::fmod(z.walked / cycle, 1.0f);
    // Idle up to a tenth of the walking speed, full walk from 0.55 of it, and an even mix at
    // 0.325. The floor of 0.1 avoids dividing by zero for a kind that does not walk.
    const float moving = Smoothstep(0.1f, 0.55f, z.speed / std::max(z.walkSpeed, 0.1f));
    // The idle runs on the zombie's own clock, so a crowd does not sway in step.
    const float idleTime = z.time + static_cast<float>(z.identity % 997) * 0.013f;
    ClipPose pose;
    pose.AddScaled(Sample(clips.idle, idleTime), 1 - moving);
    pose.AddScaled(Sample(clips.walk, phase), moving);

    pose.AddScaled(Sample(clips.bite, z.sinceBite), Envelope(clips.bite, z.sinceBite));
    // A loss of life without a known part plays the torso's clip.
    if (z.hitPart != ZombieBodyPart::None || z.hitLoss > 0) {
        const Clip& hit = z.hitPart == ZombieBodyPart::Head   ? clips.hitHead
                          : z.hitPart == ZombieBodyPart::Legs ? clips.hitLegs
                                                              : clips.hitTorso;
        const Vec3 along = z.rotation.Inverse().Rotate(z.hitDirection);
        // Seen from the zombie, a shot into its front travels toward -z and gives front 1; one
        // from behind gives -1 and turns the pitch about, throwing it forward. A shot coming in at
        // 45 degrees gives about 0.71 for both. The pelvis drop is left unscaled, since the knees
        // give whichever way the hit comes.
        const float front = std::clamp(-along.z, -1.0f, 1.0f), side = std::clamp(along.x, -1.0f, 1.0f);
        auto directed = [&](const Clip& clip, float weight) {
            ClipPose p = Sample(clip, z.sinceHit);
            for (int b = 0; b < kBoneCount; ++b) {
                p.local.angles[b].x *= front;
                p.local.angles[b].y *= side;
                p.local.angles[b].z *= side;
            }
            p.local.pelvisOffset.z *= front;
            p.local.pelvisOffset.x *= side;
            pose.AddScaled(p, weight);
        };
        directed(hit, Envelope(hit, z.sinceHit));
        // A hard hit (a quarter of its life or more) staggers it.
        if (z.hitLoss >= 0.25f) directed(clips.stagger, Envelope(clips.stagger, z.sinceHit));
    }
    // Bounds the sum of all clips, and has to come before the legs are solved, as they start from
    // the pelvis. SolveLegs changes only the local angles and reads the foot targets from the same
    // pose, so passing both is no conflict.
    pose.local.pelvisOffset.z = std::clamp(pose.local.pelvisOffset.z, -0.06f, 0.06f);
    SolveLegs(pose.local, pose, rest, clips.gait.reach * width);
    return Chain(pose.local, rest);
}

// Fallen: the death clip's limbs, each group of bones riding its loose part.
SkeletonPose FallenPose(const DrawZombie& z, const ClipSet& clips, const std::array<Vec3, kBoneCount>& rest) {
    ClipPose limp = Sample(clips.death, z.sinceDeath);
    if (z.headShot) {
        // Shrinks the head evenly to half at 0.025 s and stops at 0.02 of its size, not at zero.
        // It is set before chaining so that the scale reaches the finished bones.
        const float left = std::max(0.02f, 1 - z.sinceDeath / kHeadBurstSeconds);
        limp.local.scales[kHead] = left;
    }
    const SkeletonPose own = Chain(limp.local, rest);
    const RestParts parts = RestPartsOf(z);
    const present::ZombiePart legs = DrawnLegs(z);
    SkeletonPose out{};
    for (int b = 0; b < kBoneCount; ++b) {
        const present::ZombiePart* part = &z.torso;
        Vec3 centre = parts.torso;
        if (GroupOf(b) == BoneGroup::Legs) part = &legs, centre = parts.legs;
        if (GroupOf(b) == BoneGroup::Head) part = &z.head, centre = parts.head;
        out[b].rotation = part->rotation * own[b].rotation;
        // A bone is taken relative to its part's centre at rest and then moved with the part. If
        // the part has not moved from its rest place, the bone lands just where the chain put it;
        // as the parts drift apart, each group follows its own.
        out[b].position = part->position + part->rotation.Rotate(own[b].position - centre);
        out[b].scale = own[b].scale;
    }
    return out;
}

}  // namespace

PosedZombie PoseZombie(const DrawZombie& z) {
    PosedZombie out;
    out.looks = LooksOf(z);
    out.rest = ScaledRest(out.looks);
    const ClipSet& clips = ClipsFor(z.kind);
    const float width = out.looks.build.width * out.looks.shape.x;
    if (!z.dead) {
        out.pose = Carried(StandingPose(z, clips, out.rest, width), z.position, z.rotation);
        return out;
    }
    out.pose = FallenPose(z, clips, out.rest);
    // Reaches 1 at 0.15 s, after which the standing pose is no longer worked out.
    const float w = Smoothstep(0, kDeathBlend, z.sinceDeath);
    if (w < 1) {
        // The last standing pose, fading onto the parts as they start to fall.
        present::DrawZombie standing = z;
        // Speed 0 makes the fade start from the idle rather than from mid-stride; a bite or hit
        // still playing shows through. The changes go to a copy, as the zombie passed in is const.
        standing.dead = false;
        standing.speed = 0;
        const SkeletonPose from = Carried(StandingPose(standing, clips, out.rest, width), z.position, z.rotation);
        for (int b = 0; b < kBoneCount; ++b) {
            // Both poses are in world space by now, so each bone can be blended by itself: halfway
            // between the two at 0.075 s, where w is 0.5.
            out.pose[b].rotation = Nlerp(from[b].rotation, out.pose[b].rotation, w);
            out.pose[b].position = from[b].position + (out.pose[b].position - from[b].position) * w;
            out.pose[b].scale = from[b].scale + (out.pose[b].scale - from[b].scale) * w;
        }
    }
    return out;
}

}  // namespace frontend
