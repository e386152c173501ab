// The animation curve: Hermite segments between keys, held values beyond them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Curve.h"

using engine::Curve;
using engine::Keyframe;

namespace {

// The cubic Hermite segment from (0, v0) with slope m0 to (1, v1) with slope m1, written out.
float Hermite(float s, float v0, float m0, float v1, float m1) {
    // At s = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125. The hump with slopes 4 and -4
    // between two zeros therefore reaches 0.5 + 0.5 = 1 in the middle.
    return (2 * s * s * s - 3 * s * s + 1) * v0 + (s * s * s - 2 * s * s + s) * m0 + (-2 * s * s * s + 3 * s * s) * v1 +
           (s * s * s - s * s) * m1;
}

struct Case {
    std::string name;
    Curve curve;
    float at;
    float expected;
};

// An infinite tangent marks a step: the segment keeps its left value until the next key.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(Curve, EvaluatesBetweenKeysAndHoldsBeyondThem) {
    // A keyframe is written as time, value, arriving slope, leaving slope, so the 4 in the hump
    // below is the slope out of its first key.
    const Curve rise = Curve::Linear(0, 0, 1, 1);
    const Curve ease = Curve::EaseInOut(0, 0, 1, 1);
    // A hump: leaves 0 rising, comes back to 0 falling.
    const Curve hump({{0, 0, 0, 4}, {1, 0, -4, 0}});
    // Two segments over a span of 2, tangents scaled by the span.
    const Curve wide({{1, 2, 0, 1}, {3, 0, -1, 0}, {4, 5, 0, 0}});
    // Slopes are per unit of time while Hermite runs from 0 to 1, so a segment's slopes are
    // multiplied by its length. At 2 the wide curve is halfway through its first segment of length
    // 2: slopes 1 and -1 become 2 and -2, which gives 1 + 0.25 + 0.25 = 1.5. The second segment
    // has length 1 and needs no scaling.
    const std::vector<Case> cases = {
        {"empty reads 0", Curve(), 0.5f, 0},
        {"one key everywhere (before)", Curve::Constant(0.7f), -3, 0.7f},
        {"one key everywhere (after)", Curve::Constant(0.7f), 12, 0.7f},
        {"line at a quarter", rise, 0.25f, 0.25f},
        {"line before its first key", rise, -1, 0},
        {"line after its last key", rise, 2, 1},
        {"line exactly on its last key", rise, 1, 1},
        {"ease at a quarter", ease, 0.25f, Hermite(0.25f, 0, 0, 1, 0)},
        {"ease at the middle", ease, 0.5f, 0.5f},
        {"hump at the middle", hump, 0.5f, Hermite(0.5f, 0, 4, 0, -4)},
        {"hump at a tenth", hump, 0.1f, Hermite(0.1f, 0, 4, 0, -4)},
        {"first of two segments", wide, 2, Hermite(0.5f, 2, 2 * 1, 0, 2 * -1)},
        {"second segment", wide, 3.5f, Hermite(0.5f, 0, 0, 5, 0)},
        {"on a key between segments", wide, 3, 0},
        {"NaN reads as the first key", wide, kNaN, 2},
        {"a stepped key holds its value", Curve({{0, 1, 0, kInf}, {1, 3, 0, 0}}), 0.9f, 1},
        {"a stepped arrival holds the left value", Curve({{0, 1, 0, 0}, {1, 3, kInf, 0}}), 0.5f, 1},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.at), c.expected, 1e-5f) << c.name;
}

TEST(Curve, KeysGoInTimeOrderAndALaterKeyAtTheSameTimeReplacesTheEarlier) {
    // The keys are given out of order on purpose; the constructor has to sort them. The key added
    // next at 0.5 replaces the 3 with 7, so the count stays at three.
    Curve curve({{1, 10, 0, 0}, {0, 0, 0, 0}, {0.5f, 3, 0, 0}});
    curve.AddKey({0.5f, 7, 0, 0});
    curve.AddKey({kNaN, 99, 0, 0});  // nowhere in time: ignored
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0);
    EXPECT_EQ(curve.keys()[1].value, 7);
    EXPECT_EQ(curve.keys()[2].time, 1);
    EXPECT_EQ(curve.Evaluate(0.5f), 7);
    // 0.75 is halfway between the keys at 0.5 and 1. With flat slopes that is the mean of 7 and
    // 10, 8.5.
    EXPECT_NEAR(curve.Evaluate(0.75f), Hermite(0.5f, 7, 0, 10, 0), 1e-5f);
}

// Both keys lie at time 1, so there is no span to divide by. The second value, 5, holds on either
// side of that time.
TEST(Curve, DegenerateLinesAndEasesAreConstant) {
    EXPECT_EQ(Curve::Linear(1, 0, 1, 5).Evaluate(0), 5);
    EXPECT_EQ(Curve::EaseInOut(1, 0, 1, 5).Evaluate(3), 5);
}
