/*
 * Shifts an object off its resting place at set-up and blends it back frame by frame. SetUp must
 * run before Update does anything, since it fills in the object reference.
 */
#include "effects/CurveSlide.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"

void CurveSlide::SetUp() {
    engine::SceneObject* self = sceneObject();
    thisTransform = self;
    realTime_ = !self->GetComponent<engine::Shape>() && (self->GetComponentInChildren<engine::Widget>(true) ||
                                                         self->GetComponentInChildren<engine::CanvasGroup>(true));
    if (!restCaptured_) {
        targetToReach = self->GetPosition();
        restCaptured_ = true;
    }
    if (QuickSlideOnEnable) self->SetPosition(targetToReach + self->GetRotation().Rotate(quickSlideDistance));
}

void CurveSlide::Update() {
    engine::SceneObject* self = thisTransform.Get();
    if (finished_ || !self) return;
    const engine::Vec3 p = self->GetPosition();
    float f = curve.Evaluate(incrementStep);
    f = f >= 0 ? (f <= 1 ? f : 1) : 0;  // NaN reads as 0 too
    // From 200 away with a factor of 0.25, Cover leaves 150 to go and Keep leaves 50. The curve is
    // read before progress advances, so the first frame uses progress 0.
    self->SetPosition(blend_ == Blend::Cover ? p + (targetToReach - p) * f : targetToReach + (p - targetToReach) * f);

    incrementStep += speed * (realTime_ ? engine::Time::realDeltaTime() : engine::Time::deltaTime());
    if (incrementStep >= 1) {
        finished_ = true;
        engine::Engine::Destroy(this);
    }
}
