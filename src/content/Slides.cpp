/*
 * Gives a panel a curveMove whose curve climbs from 0 to 1, so a speed of 2 takes half a second.
 */
#include "content/Slides.h"

#include "effects/curveMove.h"

namespace content {

namespace {
constexpr float kSlidesPerSecond = 2.0f;
}

void SlideIn(engine::SceneObject* panel, engine::Vec3 from) {
    auto* slide = panel->AddComponent<curveMove>();
    slide->curve = engine::Curve::EaseInOut(0, 0, 1, 1);
    slide->speed = kSlidesPerSecond;
    slide->quickSlideDistance = from;
}

}  // namespace content
