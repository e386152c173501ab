#pragma once
// Stands in a menu scene that is not built yet: it does what every menu
// scene's component does before its first frame (time and audio back to
// normal, the initialize-once step), so a run opened in that scene starts the
// same way.
#include "platform/engine/Component.h"

class SceneInitializer : public engine::Component {
public:
    void Start() override;
};
