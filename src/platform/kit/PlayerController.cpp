/*
 * Runs the player's frame loop together with its health, death, bullet time and restart. Awake
 * fills in missing components; Update then shows the hit points, reports a death and, for a living
 * player, turns first and walks second, so a step follows the new facing. ApplyDamage, BulletTime
 * and Restart leave whatever takes time to routines. Two flags tie these together: dead_ stops
 * looking, walking, damage and healing, while sloMoRunning_ marks a slowed time scale that still
 * has to be given back.
 */
#include "platform/kit/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraRig.h"
#include "platform/kit/Locomotion.h"
#include "platform/kit/WeaponRack.h"

namespace kit {

using engine::Vec3;

std::function<void()>& PlayerController::ReportDeath() {
    static std::function<void()> hook;
    return hook;
}

std::function<void()>& PlayerController::RestartHook() {
    static std::function<void()> hook;
    return hook;
}

namespace {

constexpr float kRadToDeg = 57.2957795f;

}  // namespace

engine::SceneObject* PlayerController::HealthBarObject() const {
    engine::Slider* bar = healthSlider.Get();
    return bar ? bar->sceneObject() : nullptr;
}

CameraRig* PlayerController::Rig() const {
    engine::SceneObject* cam = Camera();
    return cam ? cam->GetComponent<CameraRig>() : nullptr;
}

// Without a camera the body's own position stands in, so aiming code needs no null check;
// CameraForward does the same for the direction.
Vec3 PlayerController::CameraPosition() const {
    engine::SceneObject* cam = Camera();
    return cam ? cam->GetPosition() : sceneObject()->GetPosition();
}

Vec3 PlayerController::CameraForward() const {
    engine::SceneObject* cam = Camera();
    return cam ? cam->Forward() : sceneObject()->Forward();
}

void PlayerController::Awake() {
    engine::SceneObject* self = sceneObject();
    // Whatever the scene left out. The body first: the capsule reads it when it enters the world.
    if (!self->GetComponent<engine::PhysicsBody>()) self->AddComponent<engine::PhysicsBody>(true);
    if (!self->GetComponent<engine::Collider>())
        self->AddComponent<engine::Collider>(engine::ShapeKind::Capsule, Vec3{}, radius, height);
    if (!cameraObject) {
        // Looks at direct children only and does not stop at the first match, so with several rigs
        // the last one is taken.
        for (engine::SceneObject* child : self->children())
            if (child->GetComponent<CameraRig>()) cameraObject = child;
    }
    if (!cameraObject) {
        engine::SceneObject* cam = engine::Engine::CreateObject("Camera", self);
        cam->AddComponent<CameraRig>();
        cameraObject = cam;
    }
}

void PlayerController::Start() {
    if (engine::Slider* bar = healthSlider.Get()) {
        bar->maxValue = maxHitPoints;
        bar->SetValue(hitPoints);
    }
}

void PlayerController::Update() {
    if (engine::Slider* bar = healthSlider.Get()) bar->SetValue(hitPoints);
    // Tests the hit points rather than dead_, so a value brought to 0 from outside ApplyDamage is
    // reported too.
    if (hitPoints <= 0) {
        if (engine::SceneObject* barObject = HealthBarObject()) barObject->SetActive(false);
        if (ReportDeath()) ReportDeath()();
    }
    if (!dead_) {
        const platform::InputFrame& in = platform::Input::Current();
        // lookY is negated because pitch_ grows downwards: a positive lookY lifts the view.
        Look(in.lookX, -in.lookY);
        Walk(engine::Time::deltaTime());
    }
    ColourCrosshair();
}

void PlayerController::OnDisable() {
    // A player switched off in bullet time must not leave the whole game slowed.
    if (sloMoRunning_) {
        sloMoRunning_ = false;
        // The scale is given back only if it is still the one bullet time set; a pause at 0, for
        // example, stays.
        if (engine::Time::timeScale() == sloMoScale) engine::Time::SetTimeScale(1);
    }
}

void PlayerController::Look(float yawDegrees, float pitchDegrees) {
    if (yawDegrees != 0 && std::isfinite(yawDegrees)) {
        engine::SceneObject* self = sceneObject();
        // The yaw goes on the left of the product, so it turns about the world's up axis whatever
        // the body's present rotation.
        self->SetRotation(engine::Quat::AngleAxis(yawDegrees, Vec3::Up()) * self->GetRotation());
    }
    // The sum is clamped, not the input: at 75 degrees with a limit of 80, a turn of 10 ends at
    // 80, and the excess is not stored for the way back.
    if (std::isfinite(pitchDegrees)) pitch_ = std::clamp(pitch_ + pitchDegrees, -maxPitch, maxPitch);
    TurnCamera();
}

void PlayerController::TurnCamera() {
    engine::SceneObject* cam = Camera();
    if (!cam) return;
    // The player's pitch, lifted and turned by what a gun's kick shows of itself (nothing without one).
    float up = 0, right = 0;
    if (const CameraRig* rig = cam->GetComponent<CameraRig>()) rig->ShownKick(up, right);
    // The kick is subtracted because positive pitch looks down. It goes into the camera's rotation
    // only, never into pitch_, so the aim returns by itself once the kick is gone.
    cam->rotation = engine::Quat::Euler(pitch_ - up, right, 0);
}

void PlayerController::Walk(float dt) {
    const platform::InputFrame& in = platform::Input::Current();
    Vec3 stick{std::isfinite(in.moveX) ? in.moveX : 0.0f, 0, std::isfinite(in.moveY) ? in.moveY : 0.0f};
    // A full diagonal of (1, 1) has length 1.41 and is cut to 1, so walking diagonally is no
    // faster; a half-pushed stick keeps its smaller length and walks slower.
    if (stick.Length() > 1.0f) stick = stick.Normalized();
    if (stick.Length() < 1e-4f || !(dt > 0)) return;
    engine::SceneObject* self = sceneObject();
    const engine::Quat facing = self->GetRotation();
    Vec3 forward = facing.Rotate(Vec3::Forward());
    forward.y = 0;
    forward = forward.Normalized();
    // A quarter turn of forward in the ground plane: facing (0, 0, 1) gives right (1, 0, 0).
    const Vec3 right{forward.z, 0, -forward.x};
    // The single probe height 0 is the capsule's centre. At speed 5 and a 0.02 s frame, full stick
    // asks for a step of 0.1.
    Locomotion::Move(self, (right * stick.x + forward * stick.z) * (walkSpeed * dt), radius, {0.0f});
}

void PlayerController::ColourCrosshair() {
    engine::Image* mark = crosshair.Get();
    if (!mark) return;
    const Vec3 forward = CameraForward();
    auto hit =
        engine::Physics::Raycast(CameraPosition() + forward * kAimRayStart, forward, kAimRayLength, sceneObject());
    // A ray that meets nothing leaves the mark in its last colour.
    if (hit) mark->color = hit->sceneObject->tag == "Flesh" ? engine::Color::Red() : engine::Color::White();
}

void PlayerController::LookAt(Vec3 point) {
    engine::SceneObject* self = sceneObject();
    // Twice: in the third-person view the camera's place depends on the body's turn.
    for (int pass = 0; pass < 2; ++pass) {
        const Vec3 to = point - CameraPosition();
        if (to.Length() < 1e-4f) return;
        const Vec3 d = to.Normalized();
        // Yaw is measured from +z towards +x, so a direction of (1, 0, 0) gives 90 degrees.
        self->SetRotation(engine::Quat::Euler(0, std::atan2(d.x, d.z) * kRadToDeg, 0));
        // The inner clamp keeps rounding from pushing asin outside its domain and yielding NaN.
        // The minus sign matches pitch_: a target 45 degrees up gives -45, and steep targets stop
        // at maxPitch.
        pitch_ = std::clamp(-std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kRadToDeg, -maxPitch, maxPitch);
        TurnCamera();
    }
}

void PlayerController::ApplyDamage(float damage) {
    if (dead_ || !std::isfinite(damage)) return;
    hitPoints -= damage;
    if (hitPoints <= 0) {
        // Hit points are held at exactly 0 and dead_ is set before the routine starts, so later
        // hits return early and death begins once.
        hitPoints = 0;
        dead_ = true;
        StartRoutine(Die());
    } else if (damage > 0 && !hurtSound.empty()) {
        if (auto* source = sceneObject()->GetComponent<engine::AudioSource>()) source->PlayOnce(hurtSound);
    }
}

void PlayerController::Heal(float amount) {
    if (dead_ || !std::isfinite(amount) || amount <= 0) return;
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void PlayerController::BulletTime(float seconds) {
    // A second request neither extends nor restarts the running one.
    if (sloMoRunning_ || !std::isfinite(seconds) || seconds <= 0) return;
    if (!sceneObject()->activeInTree()) return;
    StartRoutine(sloMo(seconds));
}

engine::Routine PlayerController::sloMo(float seconds) {
    sloMoRunning_ = true;
    engine::Time::SetTimeScale(sloMoScale);
    // The wait counts game time, which is itself slowed: at a scale of 0.35, a wait of 0.7 lasts
    // about 2 real seconds.
    co_await engine::WaitForSeconds(seconds);
    // A pause or a result screen that set its own scale meanwhile keeps it.
    if (engine::Time::timeScale() == sloMoScale) engine::Time::SetTimeScale(1);
    sloMoRunning_ = false;
}

void PlayerController::Restart() {
    // The scale comes first because the fade is timed in game time; started from a pause at 0 it
    // would never advance.
    engine::Time::SetTimeScale(1);
    StartRoutine(FadeOut(kRestartFadeSeconds));
    restarting = true;
    // The hook runs right after the fade is started, without waiting for black, and already finds
    // restarting set.
    if (RestartHook()) RestartHook()();
}

engine::Routine PlayerController::FadeOut(float seconds) {
    engine::Image* fade = fadeImage.Get();
    if (!fade) co_return;
    fade->sceneObject()->SetActive(true);
    const float start = engine::Time::time();
    while (true) {
        // Progress doubles as the alpha: 0.6 s into a 1.2 s fade gives 0.5. The cap makes the last
        // write exactly 1.
        const float t = std::min(1.0f, (engine::Time::time() - start) / seconds);
        // The reference is resolved again after each wait, since the image may be destroyed
        // between frames; the timing carries on without it.
        if (engine::Image* f = fadeImage.Get()) f->color.a = t;
        if (t >= 1.0f) break;
        co_await engine::NextFrame();
    }
}

engine::Routine PlayerController::Die() {
    if (ReportDeath()) ReportDeath()();
    if (auto* source = sceneObject()->GetComponent<engine::AudioSource>()) source->PlayOnce(dieSound);
    co_await engine::NextFrame();  // the screen fade would run from here
}

}  // namespace kit
