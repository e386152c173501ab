#pragma once
// Game time and real time as the game sees them: float seconds converted from
// the engine's integer ticks (never summed frame by frame).
#include "platform/engine/Engine.h"

namespace engine {

class Time {
public:
    static float time() { return ToSeconds(Engine::GameTicks()); }
    static float deltaTime() { return ToSeconds(Engine::DeltaTicks()); }
    static float realTime() { return ToSeconds(Engine::RealTicks()); }
    static float realDeltaTime() { return static_cast<float>(Engine::FixedStep()); }
    static float timeScale() { return Engine::TimeScale(); }
    static void SetTimeScale(float scale) { Engine::SetTimeScale(scale); }
    static int frameCount() { return Engine::Frame(); }

private:
    static float ToSeconds(int64_t ticks) {
        return static_cast<float>(static_cast<double>(ticks) / static_cast<double>(Engine::TicksPerSecond));
    }
};

}  // namespace engine
