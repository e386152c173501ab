#pragma once
// A simple player for whole levels, with only what a person has: each frame
// it turns toward the nearest living zombie's head (or keeps to the one it
// was turning to while that is hardly farther) by no more than a person's
// turn rate, fires while the crosshair shows red, and reloads a magazine down
// to half or less while no zombie is within a few steps (the gun reloads
// itself when it runs dry). It keeps to its start marker.
#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/input/Input.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"

namespace testsupport {

class ScriptedShooter {
public:
    explicit ScriptedShooter(float degreesPerSecond) : turnRate_(degreesPerSecond) {}
    ~ScriptedShooter() { platform::Input::Edit() = {}; }

    // Sets this frame's input for `player`; call before each Engine::Step.
    void Drive(const kit::PlayerController& player) {
        platform::InputFrame& in = platform::Input::Edit();
        in = {};
        engine::SceneObject* head = Target(player);
        if (player.dead()) return;
        const kit::WeaponRack* weapons = player.sceneObject()->GetComponentInChildren<kit::WeaponRack>();
        const kit::Weapon* gun = weapons ? weapons->CurrentWeapon() : nullptr;
        const bool clear = !head || engine::Vec3::Distance(head->GetPosition(), player.CameraPosition()) > kReloadClear;
        in.reload = gun && clear && !gun->reloading() && gun->bulletsLeft * 2 <= gun->bulletsPerClip;
        if (!head) return;
        const engine::Vec3 d = (head->GetComponent<engine::Collider>()->WorldCenter() - player.CameraPosition()).Normalized();
        const engine::Vec3 f = player.CameraForward();
        const float yaw = Wrap(Degrees(std::atan2(d.x, d.z)) - Degrees(std::atan2(f.x, f.z)));
        const float pitchUp = Degrees(std::asin(std::clamp(d.y, -1.0f, 1.0f))) - Degrees(std::asin(std::clamp(f.y, -1.0f, 1.0f)));
        const float most = turnRate_ * static_cast<float>(engine::Engine::FixedStep());
        in.lookX = std::clamp(yaw, -most, most);
        in.lookY = std::clamp(pitchUp, -most, most);
        const engine::Image* mark = player.crosshair.Get();
        in.fire = mark && mark->color == engine::Color::Red();
    }

    // The nearest head, unless the one it was turning to is still alive and
    // hardly farther: a person finishes a turn rather than dithering between two.
    engine::SceneObject* Target(const kit::PlayerController& player) {
        engine::SceneObject* nearest = NearestHead(player);
        engine::SceneObject* kept = target_.Get();
        if (kept && nearest && Alive(*kept) &&
            engine::Vec3::Distance(kept->GetPosition(), player.CameraPosition()) <
                engine::Vec3::Distance(nearest->GetPosition(), player.CameraPosition()) + kStickTo)
            return kept;
        target_ = nearest;
        return nearest;
    }

    static bool Alive(const engine::SceneObject& head) {
        return head.name == "Head" && head.tag == "Flesh" && head.activeInTree() && !head.destroyed();
    }

    static engine::SceneObject* NearestHead(const kit::PlayerController& player) {
        engine::SceneObject* best = nullptr;
        float bestDistance = 1e9f;
        for (engine::SceneObject* o : engine::Engine::Objects()) {
            if (!Alive(*o)) continue;
            const float distance = engine::Vec3::Distance(o->GetPosition(), player.CameraPosition());
            if (distance < bestDistance) best = o, bestDistance = distance;
        }
        return best;
    }

private:
    static constexpr float kReloadClear = 7.0f;  // no zombie nearer than this: time to reload
    static constexpr float kStickTo = 2.0f;      // farther than the nearest by less than this: keep turning to it
    engine::Ref<engine::SceneObject> target_;
    static float Degrees(float radians) { return radians * 57.2957795f; }
    static float Wrap(float degrees) { return std::remainder(degrees, 360.0f); }
    float turnRate_;
};

}  // namespace testsupport
