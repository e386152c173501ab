#pragma once
// Captions for the sounds that matter, for a player who cannot hear them: each
// clip the game describes is shown in words for a few seconds as it plays, a
// placed one (a zombie's groan or bite) with the side it came from as the
// player faces ("ZOMBIE BITES - BEHIND"), and only while that side is out of
// sight. The words come from the game's content (Describe); the plays from the
// engine's audio watch, heard with the player's camera as it is at that moment.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace present {

class SoundCaptions {
public:
    static constexpr float kShownSeconds = 3.0f;  // in real time
    static constexpr size_t kMostLines = 3;       // the newest; older ones give way
    static constexpr float kSightDegrees = 40.0f;  // either side of the facing: in sight, no side named

    // The words for a clip (a text key, or words shown as they are); `placed` ones name their side
    // (its words the text key "caption.side." + the side) and are left out while in sight.
    static void Describe(std::string clip, std::string words, bool placed);
    static void ForgetDescriptions();

    // A play heard by a listener at `listener` facing `forward` (only its level part counts).
    void Heard(std::string_view clip, engine::Vec3 position, engine::Vec3 listener, engine::Vec3 forward, float now);
    // The lines shown at `now`, oldest first.
    const std::vector<std::string>& Lines(float now);
    void Clear() { shown_.clear(); }

    // The side of `position` for a listener facing `forward`: "AHEAD", "RIGHT", "BEHIND" or "LEFT".
    static std::string_view Side(engine::Vec3 position, engine::Vec3 listener, engine::Vec3 forward);

private:
    struct Shown {
        std::string text;
        float until = 0;
    };
    std::vector<Shown> shown_;
    std::vector<std::string> lines_;
};

}  // namespace present
