#pragma once
// Slides for dialogs and panels: each comes in along an ease-in-out curve in
// half a second of real time, from `from` (canvas units, x right, y up) to the
// place it was built at, every time it is shown until its first slide is over.
#include "platform/engine/SceneObject.h"
#include "platform/engine/Math.h"

namespace content {

inline constexpr engine::Vec3 kFromLeft{-1280, 0, 0};
inline constexpr engine::Vec3 kFromAbove{0, 720, 0};
inline constexpr engine::Vec3 kFromBelow{0, -720, 0};

void SlideIn(engine::SceneObject* panel, engine::Vec3 from);

}  // namespace content
