#pragma once
// Buttons under the pointer: which one it hovers, which one it holds down, and
// the press that happens when it is let go over the button it went down on.
// The topmost widget under the pointer takes it, at the place it is drawn
// (its screen rectangle), so a dialog's backdrop keeps clicks off the HUD below
// it; canvas groups that are not interactable or do not block rays are passed
// through as the widgets they hold. While a modal layer shows only the top one
// (ModalStack) takes the pointer.
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"

namespace present {

class UiPointer {
public:
    // Reads the input frame's pointer; presses a button on release over it.
    static void ResetForNewProcess();  // nothing hovered or held
    static void Step(const platform::PointerState& pointer);
    static engine::Button* Hovered();
    static engine::Button* Held();
    // The widget drawn on top at a canvas point: a button, or null (nothing there, or something else).
    static engine::Button* ButtonAt(float x, float y);
};

// Opacity and interactivity of a widget's object under its canvas groups.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const engine::SceneObject* object);

}  // namespace present
