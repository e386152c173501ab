#pragma once
// Types the briefing of the chosen level into the text widget on its own
// object, one letter at a time: each letter follows its predecessor by one
// frame plus letterPause seconds of game time, and "call" is logged after the
// last one. Levels 1 to 19 have their own message; any other level types the
// configured one.
#include <string>
#include <string_view>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"

class TypeWriter : public engine::Component {
public:
    float letterPause = 1.0f;
    engine::AudioClip sound;  // letter sound slot; no letter sound is played
    std::string message;
    std::string messageKey;  // the text key `message` is the English of; empty: none
    engine::Ref<engine::Text> textComp;  // the text widget on this object, found when it starts

    // The briefing of level 1 to 19; empty for any other level.
    static std::string_view LevelMessage(int level);
    static std::string LevelMessageKey(int level);  // "briefing.01" ...; empty for any other level

    void Start() override;
    engine::Routine TypeText();
};
