/*
 * Builds keyframe curves and samples them. The constructor and the factories all go through
 * AddKey, which keeps keys_ sorted with no two equal times and no NaN time. Evaluate counts on
 * that order for its binary search and for dividing by the span.
 */
#include "platform/engine/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) {
    for (const Keyframe& k : keys) AddKey(k);
}

Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}}); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, so v1 alone remains.
    if (t0 == t1) return Curve({{t0, v1, 0, 0}});
    const float slope = (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return Curve({{t0, v1, 0, 0}});
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void Curve::AddKey(Keyframe key) {
    if (std::isnan(key.time)) return;  // a key nowhere in time could never be reached
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time)
        *at = key;
    else
        keys_.insert(at, key);
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // NaN must stop here: it fails every comparison, so the search would return end().
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;

    // keys_[i - 1].time <= time < keys_[i].time, so the span is never empty.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    // Must precede the polynomial, where an infinite tangent times a zero weight gives NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;

    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, hence the span factor. EaseInOut(0, 0, 2, 10) at 0.5
    // has s = 0.25, h01 = 0.15625 and yields 1.5625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace engine
