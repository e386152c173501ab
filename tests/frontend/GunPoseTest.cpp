// The gun in hand moves with what the game did: a shot kicks it as hard as the
// shot kicked the view (no kick given: as a pistol's) and aside the way the view
// went, and a gun being put away goes down the way a drawn one came up.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/GunModel.h"

namespace {

using present::Vec3;

constexpr float kDegrees = 180 / 3.14159265f;

present::HeldGun Held() {
    present::HeldGun gun;
    gun.present = true;
    gun.name = "Gun4";
    return gun;
}

TEST(GunPose, AShotKicksTheMuzzleAsHardAsTheViewWasKickedAndAsideWithIt) {
    struct Case {
        float kickUp, kickRight;
        bool aiming;
        float up, right;  // degrees the muzzle turns right after the shot
    };
    const Case cases[] = {
        {0, 0, false, 7, 0},       // the game gave no kick: the usual one
        {1.2f, 0, false, 7, 0},    // a pistol's
        {2.4f, 0, false, 14, 0},   // twice that, a burst's later shot or a heavier gun
        {0.3f, 0, false, 3.5f, 0}, // a light one, down to half the usual at least
        {9, 0, false, 17.5f, 0},   // and up to two and a half times it at most
        {2.4f, 0, true, 6, 0},     // held to the eye it climbs less
        {1.2f, 0.5f, false, 7, 2}, // the view went right: so does the muzzle
        {1.2f, -0.5f, false, 7, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kickUp << " up, " << c.kickRight << " right" << (c.aiming ? " aimed" : ""));
        present::HeldGun gun = Held();
        gun.recoil = 1;
        gun.aiming = c.aiming;
        gun.kickUp = c.kickUp;
        gun.kickRight = c.kickRight;
        const Vec3 muzzle = frontend::PoseGun(gun).rotation.Rotate(Vec3::Forward());
        EXPECT_NEAR(std::asin(muzzle.y) * kDegrees, c.up, 0.05f);
        EXPECT_NEAR(std::atan2(muzzle.x, muzzle.z) * kDegrees, c.right, 0.1f);
    }
}

TEST(GunPose, PutAwayItGoesDownTheWayADrawnOneComesUp) {
    present::HeldGun drawn = Held();
    drawn.drawSeconds = 0.4f;
    drawn.sinceDrawn = 0;
    const frontend::GunPose start = frontend::PoseGun(drawn);
    present::HeldGun held = Held();
    const frontend::GunPose up = frontend::PoseGun(held);
    float lastY = up.offset.y;
    for (const float share : {0.25f, 0.5f, 1.0f}) {
        held.putAway = share;
        const frontend::GunPose pose = frontend::PoseGun(held);
        EXPECT_LT(pose.offset.y, lastY) << share;
        lastY = pose.offset.y;
    }
    const frontend::GunPose away = frontend::PoseGun(held);
    EXPECT_NEAR(away.offset.y, start.offset.y, 1e-5f);
    EXPECT_NEAR(away.offset.z, start.offset.z, 1e-5f);
    const Vec3 a = away.rotation.Rotate(Vec3::Forward()), b = start.rotation.Rotate(Vec3::Forward());
    EXPECT_NEAR(Vec3::Dot(a, b), 1, 1e-5f);
    EXPECT_LT(a.y, -0.6f) << "the muzzle points down, out of the view";
    // Half way through its own draw time the gun is half way up.
    drawn.sinceDrawn = 0.2f;
    held.putAway = 0.5f;
    EXPECT_NEAR(frontend::PoseGun(drawn).offset.y, frontend::PoseGun(held).offset.y, 1e-5f);
}

}  // namespace
