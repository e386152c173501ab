// The end of the mix: loud moments held under the ceiling, quiet ones untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/audio/PeakLimiter.h"

using frontend::PeakLimiter;

namespace {
constexpr int kRate = 44100;

// Interleaved stereo: a tone of the given amplitude per speaker for `seconds`.
std::vector<float> Tone(float leftAmplitude, float rightAmplitude, float seconds) {
    std::vector<float> out;
    const int frames = static_cast<int>(seconds * kRate);
    for (int i = 0; i < frames; ++i) {
        const float s = std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(i) / kRate);
        out.push_back(leftAmplitude * s);
        out.push_back(rightAmplitude * s);
    }
    return out;
}

float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}
}  // namespace

TEST(PeakLimiter, HoldsEveryLoudFrameUnderTheCeilingAndLeavesQuietOnesAlone) {
    struct Case {
        const char* what;
        float left, right;
        bool heldDown;
    };
    const Case cases[] = {
        {"quiet", 0.5f, 0.5f, false},
        {"just under the ceiling", 0.94f, 0.2f, false},
        {"three loud sounds piled up", 2.7f, 2.7f, true},
        {"loud on one side only", 0.1f, 4.0f, true},
    };
    for (const Case& c : cases) {
        std::vector<float> mix = Tone(c.left, c.right, 0.2f);
        const std::vector<float> before = mix;
        PeakLimiter limiter(kRate);
        limiter.Process(mix.data(), mix.size() / 2);
        EXPECT_LE(Peak(mix), PeakLimiter::kCeiling + 1e-6f) << c.what;
        if (!c.heldDown) {
            EXPECT_EQ(mix, before) << c.what;
            continue;
        }
        EXPECT_GT(Peak(mix), 0.9f * PeakLimiter::kCeiling) << c.what << ": held down, not silenced";
        // Both speakers by the same amount: the sound stays where it was placed.
        for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
            if (std::fabs(before[i + 1]) > 1e-3f) {
                ASSERT_NEAR(mix[i] / mix[i + 1], before[i] / before[i + 1], 1e-3f) << c.what << " at " << i;
            }
        }
    }
}

TEST(PeakLimiter, ComesBackUpSmoothlyOnceTheLoudMomentHasPassed) {
    std::vector<float> mix = Tone(3.0f, 3.0f, 0.1f);
    const std::vector<float> after = Tone(0.5f, 0.5f, 1.0f);
    mix.insert(mix.end(), after.begin(), after.end());
    PeakLimiter limiter(kRate);
    // In blocks the size a sound card asks for: the gain carries over from one to the next.
    for (std::size_t at = 0; at < mix.size(); at += 2 * 1024)
        limiter.Process(mix.data() + at, std::min<std::size_t>(1024, (mix.size() - at) / 2));
    const std::size_t loudEnd = 2 * static_cast<std::size_t>(0.1f * kRate);
    const std::size_t release = 2 * static_cast<std::size_t>(PeakLimiter::kReleaseSeconds * kRate);
    EXPECT_LT(Peak(mix, loudEnd, loudEnd + 2 * 441), 0.5f * 0.5f) << "right after the blast, still held down";
    EXPECT_GT(Peak(mix, loudEnd + release, loudEnd + release + 2 * 4410), 0.5f * 0.94f)
        << "a release time later, nearly back to full";
    EXPECT_NEAR(limiter.Gain(), 1.0f, 1e-3f);
    // No jump as it recovers: one frame's gain step stays tiny.
    float worstStep = 0;
    for (std::size_t i = loudEnd + 2; i < mix.size(); i += 2)
        if (std::fabs(after[(i - loudEnd) - 2]) > 0.1f && std::fabs(after[i - loudEnd]) > 0.1f)
            worstStep = std::max(worstStep, std::fabs(mix[i] / after[i - loudEnd] - mix[i - 2] / after[i - loudEnd - 2]));
    EXPECT_LT(worstStep, 1e-3f);
}
