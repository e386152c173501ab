#pragma once
// The bot's own dice, apart from the game's generator so that how the bot
// hesitates never changes what the game draws. Same seed, same throws.
#include <cstdint>

namespace autoplay {

class BotRandom {
public:
    explicit BotRandom(uint32_t seed) : state_(0x9E3779B97F4A7C15ull ^ (uint64_t{seed} << 1 | 1)) {}
    uint32_t Next() {
        // xorshift64*: fixed arithmetic, the same on every machine.
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }
    // Uniform in [lo, hi].
    float Between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(Next() >> 8) / 16777215.0f; }

private:
    uint64_t state_;
};

}  // namespace autoplay
