#include "frontend/audio/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace frontend {

// After kReleaseSeconds the gain has recovered all but e^-3 (5 %) of what it gave up.
PeakLimiter::PeakLimiter(int sampleRate)
    : release_(1.0f - std::exp(-3.0f / (kReleaseSeconds * static_cast<float>(std::max(sampleRate, 1))))) {}

void PeakLimiter::Process(float* samples, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        float& left = samples[2 * i];
        float& right = samples[2 * i + 1];
        gain_ += (1.0f - gain_) * release_;
        const float peak = std::max(std::fabs(left), std::fabs(right));
        // Turned down at once, never ahead of time: the loud frame itself lands on the ceiling.
        if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
        left *= gain_;
        right *= gain_;
    }
}

}  // namespace frontend
