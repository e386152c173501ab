// A shot's strike in the world as the view draws it: the first drawn surface
// down the view, with the face it struck and what that face is made of; a
// living zombie in the way takes it (and leaves no mark); a mark for every
// shot that struck, at most the pool's size, the oldest giving way.
#include <gtest/gtest.h>

#include "frontend/Impacts.h"
#include "frontend/Textures.h"

namespace {

using engine::Vec3;

present::DrawView Yard() {
    present::DrawView view;
    view.camera.present = true;
    view.camera.position = {0, 1.6f, 0};  // looking along +z
    view.gun.present = true;
    present::DrawShape ground;
    ground.kind = present::ShapeKind::Plane;
    ground.size = {50, 0.1f, 50};
    ground.color = {0.35f, 0.35f, 0.37f};
    present::DrawShape wall;
    wall.position = {0, 1.5f, 10};
    wall.size = {20, 3, 0.6f};
    wall.color = {0.55f, 0.3f, 0.22f};
    wall.castsShadow = false;  // a wall too big to cast a blob still stops a shot
    present::DrawShape drum;
    drum.kind = present::ShapeKind::Cylinder;
    drum.position = {0, 0.45f, 6};
    drum.size = {0.6f, 0.9f, 0.6f};
    drum.color = {0.78f, 0.16f, 0.08f};
    view.shapes = {ground, wall, drum};
    return view;
}

TEST(Impacts, AShotStrikesTheFirstSurfaceDownTheView) {
    const present::DrawView view = Yard();
    struct Case {
        const char* what;
        Vec3 dir;
        float z;  // where it strikes
        Vec3 normal;
        int surface;
    };
    const Case cases[] = {
        {"the wall ahead", {0, 0, 1}, 9.7f, {0, 0, -1}, frontend::kBricks},
        {"the drum low ahead", Vec3{0, -1.4f, 6}.Normalized(), 5.7f, {0, 0, -1}, frontend::kMetal},
        {"the ground at the feet", Vec3{0, -1, 1}.Normalized(), 1.55f, {0, 1, 0}, frontend::kAsphalt},
    };
    for (const Case& c : cases) {
        frontend::Impacts::Hit hit;
        ASSERT_TRUE(frontend::Impacts::Trace(view, view.camera.position, c.dir, 150, hit)) << c.what;
        EXPECT_NEAR(hit.point.z, c.z, 0.06f) << c.what;
        EXPECT_NEAR(Vec3::Dot(hit.normal, c.normal), 1, 1e-3f) << c.what;
        EXPECT_EQ(hit.surface, c.surface) << c.what;
    }
    frontend::Impacts::Hit hit;
    EXPECT_FALSE(frontend::Impacts::Trace(view, view.camera.position, {0, 1, 0}, 150, hit)) << "the sky";
}

TEST(Impacts, AZombieInTheWayTakesTheShot) {
    present::DrawView view = Yard();
    present::DrawZombie z;
    z.torso.position = {0, 1.6f, 4};
    z.torso.size = {0.55f, 0.6f, 0.32f};
    z.legs.position = z.head.position = {0, -10, 0};
    view.zombies.push_back(z);
    frontend::Impacts::Hit hit;
    EXPECT_FALSE(frontend::Impacts::Trace(view, view.camera.position, {0, 0, 1}, 150, hit));
    view.zombies[0].dead = true;  // a corpse lets it by (the game's shot found it; the mark is on the wall)
    EXPECT_TRUE(frontend::Impacts::Trace(view, view.camera.position, {0, 0, 1}, 150, hit));
}

TEST(Impacts, MarksStayUpToThePoolsSize) {
    present::DrawView view = Yard();
    frontend::Impacts impacts;
    std::vector<present::DrawShape> solid, glowing;
    for (int shot = 0; shot < 60; ++shot) {
        view.gun.sinceShot = 0;  // a shot this frame
        impacts.Frame(view);
        view.gun.sinceShot = 0.2f;  // and a frame after it
        impacts.Frame(view);
        EXPECT_EQ(impacts.marks(), std::min<size_t>(shot + 1, frontend::Impacts::kMarks));
    }
    impacts.AddShapes(solid, glowing);
    EXPECT_GE(solid.size(), frontend::Impacts::kMarks);
}

// A shot the gun's spread sent off the view's line leaves its mark where its own line meets the wall.
TEST(Impacts, AScatteredShotMarksWhereItsOwnLineStrikes) {
    present::DrawView view = Yard();
    view.gun.shotFrom = view.camera.position;
    view.gun.shotDirection = Vec3{0.1f, 0.05f, 1}.Normalized();
    view.gun.sinceShot = 0;
    frontend::Impacts impacts;
    impacts.Frame(view);
    std::vector<present::DrawShape> solid, glowing;
    impacts.AddShapes(solid, glowing);
    ASSERT_FALSE(solid.empty());
    EXPECT_NEAR(solid[0].position.x, 0.97f, 0.01f);
    EXPECT_NEAR(solid[0].position.y, 1.6f + 0.485f, 0.01f);
}

}  // namespace
