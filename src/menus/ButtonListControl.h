#pragma once
// Makes a numbered set of buttons from a template before its first frame:
// copies labelled 1 to 100, each placed under the template's parent by its
// local position. The copies keep the template's Number and join no level map.
// Templates are builders here, so the one to copy and the parent it sits
// under are two fields.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

class ButtonListControl : public engine::Component {
public:
    static constexpr int kButtons = 100;

    engine::Template buttonTemp;                   // builds one button carrying a ListButton
    engine::Ref<engine::SceneObject> buttonParent;  // where the template sits

    static int totallevels;  // the running button number; 101 once the set is made

    void Start() override;
};
