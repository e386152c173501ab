#pragma once
// The sounds the window adds to what the game plays, read from each drawn
// frame's view: the player's footsteps on the ground under them (hard or
// soft), each living zombie's groans from where it stands (so they grow
// louder as it closes in; a brute's lower, a runner's rasping), a hit's sound
// by the part it struck, and a click when a button goes down. Remembers
// between frames only what it needs to tell a new step, hit or press.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/present/DrawView.h"

namespace frontend {

class SoundCues {
public:
    static constexpr float kStride = 1.7f;  // units the player walks between two footsteps

    // The plays this frame brings, oldest cause first.
    const std::vector<engine::AudioPlay>& Frame(const present::DrawView& view);
    void Reset();

private:
    struct Heard {
        float sinceHit = 1e9f;
        float nextGroanAt = -1;  // game time
        uint32_t seenFrame = 0;
    };
    std::vector<engine::AudioPlay> plays_;
    std::unordered_map<uint32_t, Heard> zombies_;
    bool hasLast_ = false;
    engine::Vec3 lastPlayer_;
    float walked_ = 0;
    bool wasPressed_ = false;
    uint32_t frame_ = 0;
};

}  // namespace frontend
