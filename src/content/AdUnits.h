#pragma once
// The build's ad configuration in one place: one ad-unit identifier per
// format (32 lower-case hexadecimal digits), and the Mediation object that
// every scene whose components call the ad layer holds.
#include "ads/Mediation.h"
#include "platform/engine/SceneObject.h"

namespace content {

AdUnits GameAdUnits();

// A root object "Mediation" with the build's ad units. The first scene that
// builds one keeps it for the process; later copies destroy themselves.
engine::SceneObject* AddMediation();

}  // namespace content
