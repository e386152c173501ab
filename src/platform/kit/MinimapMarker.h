#pragma once
// The minimap's marker for one object (a zombie): drawn on the minimap while it
// exists. Asked to remove itself, it is off the map at once and the component
// goes at the end of the frame.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kit {

class MinimapMarker : public engine::Component {
public:
    engine::Color color{0.9f, 0.1f, 0.1f};
    float size = 6.0f;  // canvas units on the minimap

    bool shown() const { return !removed_; }
    void RemoveMarker();

private:
    bool removed_ = false;
};

}  // namespace kit
