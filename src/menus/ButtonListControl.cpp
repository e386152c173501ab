/*
 * Builds the numbered buttons in one loop as the component starts, parenting, activating and
 * labelling each copy in turn.
 */
#include "menus/ButtonListControl.h"

#include <string>

#include "menus/ListButton.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

int ButtonListControl::totallevels = 0;

void ButtonListControl::Start() {
    if (!buttonTemp) {
        engine::Debug::LogError("The button template of ButtonListControl has not been assigned in the inspector !");
        return;
    }
    // The static member is itself the loop counter. It ends at 101 after a full run, or keeps the
    // failed button's number when a build returns nothing: a failure on the third leaves 3, with
    // two buttons made.
    for (totallevels = 1; totallevels <= kButtons; ++totallevels) {
        engine::SceneObject* copy = nullptr;
        {
            // Built in a scope of its own, so the copy wakes under its parent, at the template's local place.
            engine::BuildScope scope;
            copy = buttonTemp.build();
            if (copy) copy->SetParent(buttonParent.Get(), false);
        }
        if (!copy) {
            engine::Debug::LogError("Template '" + buttonTemp.name + "' built no object.");
            return;
        }
        copy->SetActive(true);
        if (ListButton* button = copy->GetComponent<ListButton>()) button->SetText(std::to_string(totallevels));
        else engine::Debug::LogError("The button template " + buttonTemp.name + " has no ListButton !");
    }
}
