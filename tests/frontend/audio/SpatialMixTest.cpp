// Where a sound is heard from: loudness by distance, speaker by direction.
#include <gtest/gtest.h>

#include <limits>

#include "frontend/audio/SpatialMix.h"

using engine::AudioPlay;
using engine::Vec3;
using frontend::Place;

TEST(SpatialMix, LoudnessAndPanFollowWhereTheSoundIsForTheListener) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 source;
        float blend;
        Vec3 listener, forward;
        // Expected results: the overall loudness, then a factor for each speaker. In the table the
        // loudness is 4 divided by the distance once the source is more than 4 away, so 8 away
        // gives 0.5 and 10 away gives 0.4.
        float gain, left, right;
    };
    const Vec3 here{0, 0, 0}, north{0, 0, 1}, east{1, 0, 0};
    // The speaker factors follow an equal-power curve scaled so that the centre is 1: the far
    // speaker gets sqrt(2) * cos((1 + side) * 45 degrees) and the near one is capped at 1. For {3,
    // 0, 3} the side is 0.7071, which gives 0.322461. Half placed, a sound fully to the right has
    // side 0.5, which gives 0.541196, and a loudness halfway between 1 and 0.4.
    const Case cases[] = {
        {"within the near distance", {0, 0, 0.5f}, 1, here, north, 1, 1, 1},
        {"straight ahead at the reference", {0, 0, 4}, 1, here, north, 1, 1, 1},
        {"twice the reference away, behind", {0, 0, -8}, 1, here, north, 0.5f, 1, 1},
        {"to the right", {10, 0, 0}, 1, here, north, 0.4f, 0, 1},
        {"to the left", {-10, 0, 0}, 1, here, north, 0.4f, 1, 0},
        {"ahead and to the right: mostly right", {3, 0, 3}, 1, here, north, 0.94281f, 0.322461f, 1},
        {"above: height counts for distance, not for side", {0, 8, 0}, 1, here, north, 0.5f, 1, 1},
        {"the listener turned east hears north on the left", {0, 0, 10}, 1, here, east, 0.4f, 1, 0},
        {"the listener moved", {10, 0, 0}, 1, {10, 0, -4}, north, 1, 1, 1},
        {"a forward that is not unit length", {10, 0, 0}, 1, here, {0, 0, 7}, 0.4f, 0, 1},
        {"looking straight up: centred", {10, 0, 0}, 1, here, {0, 1, 0}, 0.4f, 1, 1},
        {"beyond the far distance: silent", {0, 0, 600}, 1, here, north, 0, 1, 1},
        {"flat sounds ignore place", {10, 0, 0}, 0, here, north, 1, 1, 1},
        {"half placed: halfway in loudness and side", {10, 0, 0}, 0.5f, here, north, 0.7f, 0.541196f, 1},
        {"a position that is not a number: placed share silent", {nan, 0, 0}, 1, here, north, 0, 1, 1},
        {"a forward that is not a number: centred", {10, 0, 0}, 1, here, {nan, 0, 1}, 0.4f, 1, 1},
    };
    for (const Case& c : cases) {
        AudioPlay play;
        play.position = c.source;
        play.spatialBlend = c.blend;
        play.minDistance = 1;
        play.maxDistance = 500;
        const frontend::SpatialGain g = Place(play, c.listener, c.forward);
        EXPECT_NEAR(g.gain, c.gain, 1e-4f) << c.what;
        EXPECT_NEAR(g.left, c.left, 1e-4f) << c.what;
        EXPECT_NEAR(g.right, c.right, 1e-4f) << c.what;
    }
}

TEST(SpatialMix, ANearDistanceBeyondTheReferenceKeepsFullVolumeThatFar) {
    AudioPlay play;
    play.spatialBlend = 1;
    play.minDistance = 20;
    play.maxDistance = 100;
    // With a near distance of 20 the fall-off starts from 20 instead of 4: 20 / 40 is 0.5 and 20 /
    // 100 is 0.2. The far distance itself is still heard; 101, just past it, is silent.
    const struct {
        float distance, gain;
    } cases[] = {{10, 1}, {20, 1}, {40, 0.5f}, {100, 0.2f}, {101, 0}};
    for (const auto& c : cases) {
        play.position = {0, 0, c.distance};
        EXPECT_NEAR(Place(play, {}, {0, 0, 1}).gain, c.gain, 1e-5f) << c.distance << " m";
    }
}
