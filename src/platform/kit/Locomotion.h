#pragma once
// Walking with collisions for the kit's characters (the player and the
// zombies): a step is cut short in front of solid colliders, probed by rays at
// a few heights, and slides along a wall instead of stopping dead. Nothing of
// the walker itself, nor below it, stops it; triggers never do.
#include <initializer_list>

#include "platform/engine/Math.h"

namespace engine {
class SceneObject;
}

namespace kit {

class Locomotion {
public:
    // Moves `body` by the horizontal part of `delta`; heights are measured from
    // the body's origin. Returns the distance actually moved.
    static float Move(engine::SceneObject* body, engine::Vec3 delta, float radius,
                      std::initializer_list<float> probeHeights);
    // How far `body` could go along unit `dir`, at most `wanted`, before it
    // stands against something solid; nothing moves.
    static float Clear(const engine::SceneObject* body, engine::Vec3 dir, float wanted, float radius,
                       std::initializer_list<float> probeHeights);

    // What Move and Clear meet from where `body` stands now, for steps up to
    // `longest` in any direction, gathered in one look at the world, so the
    // probes of a step and of the ways round that follow read only that.
    static void Gather(const engine::SceneObject* body, float longest, float radius,
                       std::initializer_list<float> probeHeights);

    static constexpr float kSkin = 0.05f;  // kept between the walker and what it stands against
};

}  // namespace kit
