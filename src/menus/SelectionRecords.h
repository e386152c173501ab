#pragma once
// The weapon selection's configuration records: the screen's UI references
// and one entry per gun that Previous and Next walk through.
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"

struct Selection_Elements {
    engine::Ref<engine::SceneObject> LoadingScreen;
    engine::Ref<engine::Slider> FillBar;  // 0 to 1
    engine::Ref<engine::Image> Speed_Bar;         // fill: the entry's Range
    engine::Ref<engine::Image> Handling_Bar;      // fill: its Accurracy
    engine::Ref<engine::Image> Acceleration_Bar;  // fill: its Damage
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Image> InfoImage;
    engine::Ref<engine::Text> RangeText;  // declared, not written
    engine::Ref<engine::Text> AccuracyText;
    engine::Ref<engine::Text> DamageText;
    engine::Ref<engine::Button> PlayBtn;
    engine::Ref<engine::SceneObject> NextBtn;
    engine::Ref<engine::SceneObject> PrevBtn;
};

struct PlayerAttributes {
    std::string Name;  // not read
    std::string Info;  // the description
    std::string InfoKey = {};  // where other languages hold it (platform/text/Texts.h); none: shown as it is
    engine::Ref<engine::Image> imgInfo;  // its picture is shown
    engine::Ref<engine::SceneObject> PlayerObject;  // shown while the entry is current
    int Range = 0;  // 0 to 100, shown as bar fills
    int Accurracy = 0;
    int Damage = 0;
    bool Locked = false;  // computed: the entry needs a higher level
    int LevelRequired = 0;
};
