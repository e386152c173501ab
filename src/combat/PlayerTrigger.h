#pragma once
// A scene event: the first frame the player stands within `radius` of this
// object, the bound operation runs once (for example releasing a horde with
// "EnemyWaveManager.EWMAwake"). An operation that fails is an error line.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Operations.h"

class PlayerTrigger : public engine::Component {
public:
    float radius = 3.0f;
    std::string operation;
    std::vector<engine::OpValue> arguments;

    bool fired() const { return fired_; }
    void Update() override;

private:
    bool fired_ = false;
};
