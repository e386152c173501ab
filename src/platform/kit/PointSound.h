#pragma once
// The kit's positional one-shot sound: a clip played once at a point of the
// level, with its mix settings. The last plays are kept for whoever checks
// what was heard (tests, the console).
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Math.h"

namespace kit {

class PointSound {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    struct Played {
        engine::AudioClip clip;
        engine::Vec3 position;
        float volume = 1, spatialBlend = 1, pitch = 1, minDistance = 1, maxDistance = 500;
    };

    static void Play(const engine::AudioClip& clip, engine::Vec3 position, float volume = 1.0f,
                     float spatialBlend = 1.0f, float pitch = 1.0f, float minDistance = 1.0f,
                     float maxDistance = 500.0f);
    // Oldest first; only the last kHistory plays.
    static const std::vector<Played>& History();
    static constexpr size_t kHistory = 32;
};

}  // namespace kit
