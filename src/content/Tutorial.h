#pragma once
// The first level's tutorial: three instruction panels in a message frame,
// each dismissed by its button, under the level's root so that it exists only
// when that level is played. Finishing it is one of the level's tasks.
#include "platform/engine/SceneObject.h"

namespace content {

void AddTutorial(engine::SceneObject* levelRoot);

}  // namespace content
