#pragma once
// The last step of the mix, on interleaved stereo float samples: when the
// sounds playing together would pass the ceiling, both speakers are turned
// down at once by the same amount (so nothing moves in the stereo picture),
// and turned back up smoothly over a fraction of a second once it is quiet.
// No sample ever leaves above the ceiling; a mix that stays under it passes
// unchanged. Runs on the mixer's thread: no allocation, no lock.
#include <cstddef>

namespace frontend {

class PeakLimiter {
public:
    static constexpr float kCeiling = 0.95f;  // a hair under full scale
    static constexpr float kReleaseSeconds = 0.25f;  // back to within a few percent of full gain

    explicit PeakLimiter(int sampleRate);

    void Process(float* interleavedStereo, std::size_t frames);
    float Gain() const { return gain_; }  // 1 when nothing is being held down

private:
    float gain_ = 1.0f;
    float release_;  // share of the way back to 1 covered per frame
};

}  // namespace frontend
