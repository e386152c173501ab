#pragma once
// The kit's positional one-shot sound: a clip played once at a point of the
// level, with its mix settings. The last plays are kept for whoever checks
// what was heard (tests, the console).
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Math.h"

namespace kit {

// How a play is mixed. spatialBlend 0 is heard flat (a sound of the
// player's own), 1 fully placed in the world; the volume falls off from
// minDistance and is gone at maxDistance (metres).
struct SoundMix {
    float volume = 1, spatialBlend = 1, pitch = 1, minDistance = 1, maxDistance = 500;
};

class PointSound {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    struct Played : SoundMix {
        engine::AudioClip clip;
        engine::Vec3 position;
    };

    static void Play(const engine::AudioClip& clip, engine::Vec3 position, SoundMix mix = {});
    // Oldest first; only the last kHistory plays.
    static const std::vector<Played>& History();
    static constexpr size_t kHistory = 32;
};

}  // namespace kit
