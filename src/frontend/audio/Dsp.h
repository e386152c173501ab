#pragma once
// The few building blocks the clip synthesiser is made of: a seeded noise
// source, filters, oscillators and envelopes. Plain values, no allocation;
// the same seed and calls give the same samples on every run.
#include <cmath>
#include <cstdint>
#include <string_view>

namespace frontend::dsp {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 2.0f * kPi;

// FNV-1a: a clip's noise is seeded from its name, so every clip sounds the same on every start.
constexpr std::uint32_t Seed(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ? h : 1u;
}

class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float White() {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }
    float Unit() { return 0.5f * (White() + 1.0f); }  // [0, 1)

private:
    std::uint32_t state_;
};

// Two-pole filter of the usual audio cookbook shapes; Set may be called per block for sweeps.
class Biquad {
public:
    enum class Shape { LowPass, HighPass, BandPass };
    Biquad() = default;
    Biquad(Shape shape, float hz, float q, float sampleRate) { Set(shape, hz, q, sampleRate); }

    void Set(Shape shape, float hz, float q, float sampleRate) {
        hz = std::fmin(std::fmax(hz, 10.0f), 0.45f * sampleRate);
        const float w = kTwoPi * hz / sampleRate;
        const float cw = std::cos(w), alpha = std::sin(w) / (2.0f * q);
        float b0 = 0, b1 = 0, b2 = 0;
        switch (shape) {
            case Shape::LowPass: b0 = b2 = (1 - cw) / 2; b1 = 1 - cw; break;
            case Shape::HighPass: b0 = b2 = (1 + cw) / 2; b1 = -(1 + cw); break;
            case Shape::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        const float a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * cw / a0; a2_ = (1 - alpha) / a0;
    }

    float operator()(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x;
        y2_ = y1_; y1_ = y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A phase that advances by a frequency that may change every sample.
class Phase {
public:
    float Next(float hz, float sampleRate) {
        const float p = phase_;
        phase_ += hz / sampleRate;
        phase_ -= std::floor(phase_);
        return p;
    }

private:
    float phase_ = 0;
};

inline float Sine(float phase) { return std::sin(kTwoPi * phase); }
inline float Saw(float phase) { return 2.0f * phase - 1.0f; }
inline float Triangle(float phase) { return 1.0f - 4.0f * std::fabs(phase - 0.5f); }
inline float Square(float phase) { return phase < 0.5f ? 1.0f : -1.0f; }

// Linear rise over `attack` seconds, then exponential fall with time constant `decay`.
inline float Strike(float t, float attack, float decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Rise over `attack`, hold, fall over `release` so that it is 0 at `length`.
inline float Gate(float t, float length, float attack, float release) {
    if (t < 0 || t >= length) return 0;
    float g = 1;
    if (t < attack) g = t / attack;
    if (length - t < release) g = std::fmin(g, (length - t) / release);
    return g;
}

// Frequency of a note counted in semitones from A4 (440 Hz).
inline float NoteHz(float semitonesFromA4) { return 440.0f * std::exp2(semitonesFromA4 / 12.0f); }

}  // namespace frontend::dsp
