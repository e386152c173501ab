#pragma once
// A curve through keyframes, each with its own tangents: between two keys the
// value follows the cubic Hermite segment set by the left key's out-tangent and
// the right key's in-tangent; before the first key and after the last it holds
// their values. An infinite tangent makes the segment a step (the left key's
// value until the right key). An empty curve reads 0.
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving it
};

class Curve {
public:
    Curve() = default;
    // Keys are kept in time order; of two keys at the same time the later one given wins.
    explicit Curve(std::vector<Keyframe> keys);

    // value at every time.
    static Curve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1), held beyond.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, an S between.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    void AddKey(Keyframe key);
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
