#pragma once
// What both curve slides share: at set-up the object is shifted away from the
// place it was put (along its own axes) and every frame it is blended back by a
// factor read from the curve at the slide's progress, clamped to 0..1; the
// component removes itself once progress reaches 1 and the object stays where
// it is. The blend works on the current position, so the approach is geometric.
//
// Progress runs in game time, except on a UI object (not a drawn 3D object, and
// carrying a widget or a canvas group itself or below it): a dialog shown while
// the game is frozen at time scale 0 must still come in, so UI slides count
// real time.
#include "platform/engine/Curve.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class CurveSlide : public engine::Component {
public:
    engine::Curve curve;  // progress (0 to 1) to a blend factor
    float speed = 1;               // progress a second

protected:
    engine::Vec3 targetToReach;  // the resting place
    float incrementStep = 0;     // progress
    engine::Ref<engine::SceneObject> thisTransform;

public:
    bool QuickSlideOnEnable = true;  // set-up shifts the object away
    engine::Vec3 quickSlideDistance{-200, 0, 0};

    engine::Vec3 GetTargetToReach() const { return targetToReach; }
    float GetIncrementStep() const { return incrementStep; }
    bool CountsRealTime() const { return realTime_; }

    void Update() override;

protected:
    // How the curve's factor f moves the object: cover the share f of the
    // remaining distance, or keep the share f of it.
    enum class Blend { Cover, Keep };
    explicit CurveSlide(Blend blend) : blend_(blend) {}
    // Captures the resting place the first time only: set up again (re-enabled
    // mid-slide), the object is shifted from that same place, not from wherever
    // the slide had brought it.
    void SetUp();

private:
    Blend blend_;
    bool restCaptured_ = false;
    bool realTime_ = false;
    bool finished_ = false;
};
