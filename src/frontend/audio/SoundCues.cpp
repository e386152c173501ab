/*
 * Turns each drawn view into the sounds it should start. Frame compares the view with what it kept
 * from the last call: the player's position, each zombie's time since its last hit, and whether a
 * button was down. A sound starts only on a change between two views, or when a zombie's groan
 * falls due by its own clock. The returned list is a member that the next Frame call clears, so it
 * must be used before then.
 */
#include "frontend/audio/SoundCues.h"

#include <algorithm>
#include <cmath>

#include "frontend/Textures.h"

namespace frontend {
namespace {

using present::DrawZombie;
using present::Vec3;

// Fully placed in the world: by SpatialMix's rules, full volume up to nearDistance and silent
// beyond farDistance.
engine::AudioPlay At(const char* clip, Vec3 position, float volume, float nearDistance, float farDistance) {
    engine::AudioPlay p;
    p.clip = clip;
    p.position = position;
    p.volume = volume;
    p.spatialBlend = 1;
    p.minDistance = nearDistance;
    p.maxDistance = farDistance;
    return p;
}

// Seconds between a zombie's groans: its own rhythm, from its identity and how many it has made.
float GroanPause(uint32_t identity, float now) {
    // Time counts in steps of a seventh of a second, so zombies asked at the same moment still
    // differ by identity.
    uint32_t h = identity * 2654435761u ^ static_cast<uint32_t>(now * 7.0f);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    // The low 16 bits, scaled to 0..1, give a pause of 3.5 to 8 seconds.
    return 3.5f + 4.5f * static_cast<float>(h & 0xffff) / 65535.0f;
}

const char* GroanOf(const DrawZombie& z) {
    if (z.kind == "Brute") return "zombie_groan_brute";
    if (z.kind == "Runner") return "zombie_groan_runner";
    return "zombie_groan";
}

// The ground under the player: the widest flat shape below its feet.
bool SoftGround(const present::DrawView& view) {
    const present::DrawShape* under = nullptr;
    float widest = 0;
    for (const present::DrawShape& s : view.shapes) {
        const bool flat = s.kind == present::ShapeKind::Plane || s.size.y < 0.3f;
        // Shapes centred above the player's position, such as a flat roof, can't be the ground.
        if (!flat || s.position.y > view.playerPosition.y) continue;
        const float wide = std::max(s.size.x, s.size.z);
        if (std::abs(view.playerPosition.x - s.position.x) > s.size.x / 2 + 0.01f ||
            std::abs(view.playerPosition.z - s.position.z) > s.size.z / 2 + 0.01f || wide <= widest)
            continue;
        widest = wide;
        under = &s;
    }
    // With nothing underfoot the step sounds hard.
    if (!under) return false;
    const int layer = SurfaceOf(*under);
    return layer == kGrass || layer == kDirt;
}

}  // namespace

// Clearing hasLast_ is enough to make the stored position harmless: the next frame counts as no
// movement.
void SoundCues::Reset() {
    zombies_.clear();
    hasLast_ = false;
    walked_ = 0;
    wasPressed_ = false;
}

const std::vector<engine::AudioPlay>& SoundCues::Frame(const present::DrawView& view) {
    ++frame_;
    plays_.clear();

    // Footsteps: one every stride walked while in control, from just under the camera.
    if (view.playerInControl) {
        Vec3 step = view.playerPosition - lastPlayer_;
        step.y = 0;
        const float moved = hasLast_ ? step.Length() : 0;
        if (moved < 2.0f) walked_ += moved;  // a jump across the map (a new scene, a respawn) is no walk
        if (walked_ >= kStride) {
            // Keeps the remainder so the rhythm stays even: 1.6 walked plus 0.3 gives 1.9, one
            // step, and 0.2 carried over.
            walked_ = std::fmod(walked_, kStride);
            plays_.push_back(At(SoftGround(view) ? "footstep_soft" : "footstep_hard",
                                view.playerPosition + Vec3{0, -0.8f, 0}, 0.5f, 1, 10));
        }
    }
    // Updated even without control, so ground covered in between isn't counted as walking when
    // control returns.
    lastPlayer_ = view.playerPosition;
    hasLast_ = true;

    for (const DrawZombie& z : view.zombies) {
        auto [it, fresh] = zombies_.try_emplace(z.identity);
        Heard& h = it->second;
        h.seenFrame = frame_;
        const float now = z.time;
        // Half a pause, 1.75 to 4 seconds, so a zombie isn't heard the instant it appears.
        if (fresh) h.nextGroanAt = now + GroanPause(z.identity, now) * 0.5f;
        // A new hit: its time since went down.
        if (!fresh && z.sinceHit < h.sinceHit && z.hitPart != present::ZombieBodyPart::None) {
            const bool head = z.hitPart == present::ZombieBodyPart::Head;
            const bool legs = z.hitPart == present::ZombieBodyPart::Legs;
            plays_.push_back(At(head ? "hit_head" : legs ? "hit_legs" : "hit_torso",
                                head ? z.head.position : legs ? z.legs.position : z.torso.position, 0.8f, 2, 60));
        }
        h.sinceHit = z.sinceHit;
        if (!z.dead && now >= h.nextGroanAt) {
            plays_.push_back(At(GroanOf(z), z.head.position, 0.9f, 2, 35));
            h.nextGroanAt = now + GroanPause(z.identity, now);
        }
    }
    // An entry last seen in frame 10 survives frames 11 and 12 and goes in frame 13; if that
    // zombie returns later, it starts afresh.
    std::erase_if(zombies_, [this](const auto& entry) { return entry.second.seenFrame + 2 < frame_; });

    // A click as a button goes down.
    bool pressed = false;
    for (const present::DrawWidget& w : view.widgets) pressed = pressed || (w.pressed && w.interactable);
    // Only the change from no button down to some button down clicks; a second button pressed
    // while the first is held stays silent.
    if (pressed && !wasPressed_) {
        engine::AudioPlay click;
        click.clip = "button_click";
        click.volume = 0.8f;
        plays_.push_back(click);
    }
    wasPressed_ = pressed;
    return plays_;
}

}  // namespace frontend
