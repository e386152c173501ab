#pragma once
// The zombie health bar: fills with the hit points last published by a
// zombie's character damage, full at 200.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"

class HEALTHCANVAS : public engine::Component {  // spelled as the game has it: docs/glossary.md
public:
    float maxhealth = 0.0f;
    float currenthealth = 0.0f;
    engine::Ref<engine::Image> healthfill;

    static constexpr float kFullBar = 200.0f;

    void Start() override;
    void Update() override;
};
