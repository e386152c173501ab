#pragma once
// A level button of the level map: its label and the level it stands for.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"

class ListButton : public engine::Component {
public:
    engine::Ref<engine::Text> butonNO;  // the label
    int Number = 0;                     // the level, from 1

    void SetText(const std::string& textstring);
    // Marks this button's level on the first level map in the scene; the
    // argument is ignored (the level is the button's own Number).
    void OnClick(int n);
};
