#pragma once
// The first level's tutorial: one instruction panel in a message frame (how to
// look and walk, how to fire, what wins the level), dismissed by its button,
// under the level's root so that it exists only when that level is played.
// Finishing it is one of the level's tasks.
#include "platform/engine/SceneObject.h"

namespace content {

void AddTutorial(engine::SceneObject* levelRoot);

}  // namespace content
