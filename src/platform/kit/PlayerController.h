#pragma once
// The FPS kit's player controller: hit points and the HUD health bar, damage
// and death, walking and looking from the player's input with collisions
// against the level, the camera child, the crosshair colour, bullet time and
// the map restart. The game hooks in where the player's death is reported
// (every frame while hit points are at or below 0, and as the first step of
// dying) and where a map restart goes.
//
// The object's origin is the centre of the player's capsule; at creation the
// controller gives itself a capsule collider, a kinematic body and a camera
// child when the scene has not.
#include <functional>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"

namespace kit {

class CameraRig;

class PlayerController : public engine::Component {
public:
    float hitPoints = 100.0f;
    float maxHitPoints = 100.0f;
    engine::Ref<engine::Slider> healthSlider;  // on the HUD; its object is the health bar
    engine::AudioClip dieSound;
    engine::AudioClip hurtSound;

    // Walking and looking.
    float walkSpeed = 5.0f;  // units a second at full stick
    float maxPitch = 80.0f;  // degrees up or down
    float radius = 0.4f;
    float height = 1.8f;
    engine::Ref<engine::SceneObject> cameraObject;  // a child; carries the CameraRig

    // The crosshair: red over a zombie's flesh, white over anything else solid.
    engine::Ref<engine::Image> crosshair;
    static constexpr float kAimRayStart = 1.0f;  // in front of the camera
    static constexpr float kAimRayLength = 100.0f;

    // Bullet time and the restart fade.
    float sloMoScale = 0.35f;
    engine::Ref<engine::Image> fadeImage;  // full-screen, black; faded in by a restart
    bool restarting = false;

    bool dead() const { return dead_; }
    engine::SceneObject* HealthBarObject() const;
    engine::SceneObject* Camera() const { return cameraObject.Get(); }
    CameraRig* Rig() const;
    engine::Vec3 CameraPosition() const;
    engine::Vec3 CameraForward() const;
    float pitch() const { return pitch_; }

    void ApplyDamage(float damage);
    void Heal(float amount);  // up to the maximum; nothing for the dead

    // Turns the body (yaw) and the camera (pitch) so the camera looks at `point`.
    void LookAt(engine::Vec3 point);
    // Slows the game to sloMoScale for `seconds` of game time; ignored while one runs.
    void BulletTime(float seconds);
    bool bulletTimeActive() const { return sloMoRunning_; }
    // The kit menu's restart: time scale 1, a 1.2 s fade to black, restarting, then the game's hook.
    void Restart();
    static constexpr float kRestartFadeSeconds = 1.2f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Set by the game's state registration (RegisterState): how the player's
    // death is reported; empty, and so silent, until then.
    static std::function<void()>& ReportDeath();
    // Set by the game: what a map restart asks of the level.
    static std::function<void()>& RestartHook();

private:
    engine::Routine Die();
    engine::Routine sloMo(float seconds);
    engine::Routine FadeOut(float seconds);
    void Walk(float dt);
    void Look(float yawDegrees, float pitchDegrees);
    void TurnCamera();
    void ColourCrosshair();
    bool dead_ = false;
    bool sloMoRunning_ = false;
    float pitch_ = 0.0f;  // degrees, positive looks down
};

}  // namespace kit
