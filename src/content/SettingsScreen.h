#pragma once
// The settings panel as the main menu and the pause dialog open it.
#include "content/Builders.h"

namespace content {

// A hidden panel: look, field of view, the volumes and fullscreen with - and +
// beside each, the keys of the actions (pressed to rebind), and BACK, which
// hides it and shows `returnTo` again (none: nothing is shown).
SceneObject* BuildSettingsScreen(SceneObject* returnTo);

}  // namespace content
