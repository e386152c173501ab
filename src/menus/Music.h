#pragma once
// The menu music: one object kept alive across scene loads. Later copies
// (the main menu loaded again) remove themselves when created. The audio on
// its object is the scene's; the code never starts, stops or changes it.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class Music : public engine::Component {
public:
    // The first music component of the run; null once it is destroyed.
    static engine::Ref<Music> Instance;

    void Awake() override;
    // Flips the stored "Muted": 0 becomes 1, any other value 0. Nothing else.
    void ToggleSounds();
};
