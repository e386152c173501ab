#pragma once
// A look drawn from a model file (platform/data/ModelFile) in place of the
// generated one, for whoever draws the scene: on a weapon's object it is the
// gun in hand, on a zombie's root its body. Nothing but the drawing reads
// it: hit boxes, colliders and every result of the game stay as they are.
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class ModelLook : public Component {
public:
    std::string file;  // absolute path of a model file that was checked when the data was read
    float scale = 1;   // of the model's own units (metres)
};

}  // namespace engine
