// The kit's player controller: walking and looking with collisions, the
// crosshair colour, bullet time, the map restart.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/physics/Physics.h"
#include "platform/input/Input.h"
#include "platform/kit/CameraRig.h"
#include "support/KitFixture.h"

using namespace engine;

namespace {

// Places a player in a scene through the fixture, drives it with blocks, input edits and direct
// calls, and reads back position, view, crosshair colour, time scale and hit points. Input edits
// act when the engine steps and stay in force until changed, so one edit can drive many frames.
// The controller's hooks are shared statics, so a test that replaces one undoes that before its
// checks. The crosshair helper starts the mark black, which is neither of the colours the
// controller sets, so an untouched mark can be recognised.
Image* Crosshair(kit::PlayerController* player) {
    BuildScope scope;
    auto* mark = Engine::CreateObject("Crosshair")->AddComponent<Image>();
    mark->color = Color::Black();
    player->crosshair = mark;
    return mark;
}

TEST(PlayerController, MakesItsOwnCapsuleBodyAndCameraWhenTheSceneHasNone) {
    kit::PlayerController* player = kitfix::Player({0, 1, 0});
    ASSERT_NE(player->Camera(), nullptr);
    EXPECT_NE(player->Rig(), nullptr);
    EXPECT_EQ(player->CameraPosition(), (Vec3{0, 1.6f, 0}));
    auto* capsule = player->sceneObject()->GetComponent<Collider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->shape, ShapeKind::Capsule);
    ASSERT_NE(capsule->attachedBody(), nullptr);
    EXPECT_TRUE(capsule->attachedBody()->IsKinematic());
    // Passes through the capsule at its centre height, with no step run by this test first, so the
    // collider must already be known to physics.
    auto hit = Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->sceneObject, player->sceneObject());
}

TEST(PlayerController, CrosshairTurnsRedOnFleshWhiteOnAnythingElseAndStaysOverNothing) {
    kit::PlayerController* player = kitfix::Player();
    Image* mark = Crosshair(player);
    kitfix::Block("Zombie", {0, 1.6f, 10}, {1, 1, 1}, "Flesh");
    kitfix::Block("Crate", {10, 1.6f, 0});
    Engine::Step();
    EXPECT_EQ(mark->color, Color::Red());
    player->LookAt({10, 1.6f, 0});
    Engine::Step();
    EXPECT_EQ(mark->color, Color::White());
    // White was set by the crate just before, so a miss that reset the mark to black would be
    // noticed here.
    player->LookAt({-10, 1.6f, 0});
    Engine::Step();
    EXPECT_EQ(mark->color, Color::White()) << "nothing in sight leaves the colour as it was";
    player->LookAt({0, 1.6f, 10});
    Engine::Step();
    EXPECT_EQ(mark->color, Color::Red());
}

TEST(PlayerController, CrosshairRayStartsOneUnitAheadAndReachesAHundred) {
    kit::PlayerController* player = kitfix::Player();
    Image* mark = Crosshair(player);
    kitfix::Block("Close", {0, 1.6f, 0.8f}, {0.2f, 0.2f, 0.2f}, "Flesh");  // inside the first unit
    kitfix::Block("Far", {0, 1.6f, 101.6f}, {1, 1, 1}, "Flesh");           // surface at 101.1
    Engine::Step();
    // Black rules out both blocks: a hit on either would have turned the mark red. The near one
    // spans z 0.7 to 0.9, and the ray covers 1 to 101, 0.1 short of the far one.
    EXPECT_EQ(mark->color, Color::Black());
    kitfix::Block("Edge", {0, 1.6f, 100.9f}, {1, 1, 1}, "Flesh");  // surface at 100.4: 99.4 from the ray's start
    Engine::Step();
    EXPECT_EQ(mark->color, Color::Red());
}

TEST(PlayerController, WalksWithTheStickAndIsStoppedByAWallItSlidesAlong) {
    kit::PlayerController* player = kitfix::Player({0, 1, 0});
    kitfix::Block("Wall", {0, 1, 3}, {10, 3, 1});  // its face at z = 2.5
    platform::Input::Edit().moveY = 1;
    Engine::RunFrames(60);  // 5 units of walking, at most
    const Vec3 p = player->sceneObject()->GetPosition();
    // The capsule stops 0.05 short of touching the wall. The tolerance is smaller than that gap,
    // so resting flush against the face would fail.
    EXPECT_NEAR(p.z, 2.5f - player->radius - 0.05f, 0.02f);
    EXPECT_FLOAT_EQ(p.y, 1.0f);
    // moveY is still 1 from the walk above, which makes this a diagonal push.
    platform::Input::Edit().moveX = 1;  // pushing into the wall and to the right
    Engine::RunFrames(30);
    EXPECT_GT(player->sceneObject()->GetPosition().x, 1.0f) << "slides along the wall";
    EXPECT_NEAR(player->sceneObject()->GetPosition().z, p.z, 0.02f);
}

TEST(PlayerController, LooksWithTheInputAndPitchStopsAtItsLimit) {
    kit::PlayerController* player = kitfix::Player();
    platform::Input::Edit().lookX = 90;
    Engine::Step();
    // Cleared before the next frames, or the view would go on turning while the pitch is tested.
    platform::Input::Edit().lookX = 0;
    const Vec3 f = player->CameraForward();
    EXPECT_NEAR(f.x, 1.0f, 1e-4f);
    platform::Input::Edit().lookY = 50;
    Engine::RunFrames(3);
    // Negative pitch is up. The input is held for three frames to push past the limit, and the
    // pitch must stop exactly on it.
    EXPECT_FLOAT_EQ(player->pitch(), -player->maxPitch) << "looking up as far as it goes";
    EXPECT_GT(player->CameraForward().y, 0.9f);
}

TEST(PlayerController, BulletTimeSlowsTheGameForItsGameSecondsAndIgnoresASecondRequest) {
    kit::PlayerController* player = kitfix::Player();
    Engine::Step();
    player->BulletTime(0.7f);
    EXPECT_FLOAT_EQ(Time::timeScale(), player->sloMoScale);
    EXPECT_TRUE(player->bulletTimeActive());
    const float started = Time::time();
    // Had this replaced the first request, about 5 s of game time would pass. That takes some 900
    // frames, still under the loop's cap, so the elapsed time check would catch it.
    player->BulletTime(5.0f);  // ignored
    int frames = 0;
    while (player->bulletTimeActive() && frames < 1000) {
        Engine::Step();
        ++frames;
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NEAR(Time::time() - started, 0.7f, 0.02f) << "measured in game time";
    EXPECT_GT(frames, 100) << "0.7 s at a third of the speed takes about two seconds of frames";
}

TEST(PlayerController, BulletTimeLeavesAPauseThatCameMeanwhile) {
    kit::PlayerController* player = kitfix::Player();
    player->BulletTime(0.1f);
    Time::SetTimeScale(0);
    // Game time stands still at scale 0, so the 0.1 s cannot run out here. The frames check that
    // bullet time does not write its own scale over the pause.
    Engine::RunFrames(30);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Putting the player away ends bullet time, but the scale must not go back to 1 because the
    // pause now owns it.
    player->sceneObject()->SetActive(false);  // a player put away in bullet time
    EXPECT_FALSE(player->bulletTimeActive());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(PlayerController, MapRestartRunsAtFullSpeedFadesToBlackAndAsksTheGame) {
    kit::PlayerController* player = kitfix::Player();
    Image* fade;
    {
        BuildScope scope;
        fade = Engine::CreateObject("Fade")->AddComponent<Image>();
        fade->color = Color(0, 0, 0, 0);
        player->fadeImage = fade;
    }
    int asked = 0;
    kit::PlayerController::RestartHook() = [&asked] { ++asked; };
    Time::SetTimeScale(0);
    player->Restart();
    // The hook holds a reference to a local, so it must be gone before the test returns. Clearing
    // it here also means the count below can only come from inside Restart itself.
    kit::PlayerController::RestartHook() = nullptr;
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(player->restarting);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // At 60 frames a second this is 0.6 s, about half of the fade. The 60 frames after it run past
    // the end, where alpha must rest at exactly 1.
    Engine::RunFrames(36);
    EXPECT_GT(fade->color.a, 0.4f);
    EXPECT_LT(fade->color.a, 0.6f);
    Engine::RunFrames(60);
    EXPECT_EQ(fade->color.a, 1.0f);
}

TEST(PlayerController, DeadPlayerNeitherWalksNorHeals) {
    kit::PlayerController* player = kitfix::Player();
    int reported = 0;
    auto saved = kit::PlayerController::ReportDeath();
    kit::PlayerController::ReportDeath() = [&reported] { ++reported; };
    // More than the player's 100 points, so the result must be held at 0 and not fall to -50.
    player->ApplyDamage(150);
    EXPECT_EQ(player->hitPoints, 0.0f);
    platform::Input::Edit().moveY = 1;
    Engine::RunFrames(3);
    kit::PlayerController::ReportDeath() = saved;
    EXPECT_EQ(player->sceneObject()->GetPosition(), (Vec3{0, 1, 0}));
    player->Heal(50);
    EXPECT_EQ(player->hitPoints, 0.0f);
    EXPECT_EQ(reported, 1 + 3) << "once as it dies, then every frame at 0";
}

TEST(PlayerController, ThirdPersonViewMovesTheCameraBehindAndBack) {
    kit::PlayerController* player = kitfix::Player();
    kit::CameraRig* cam = player->Rig();
    cam->SetThirdPerson(true);
    EXPECT_LT(player->CameraPosition().z, -2.0f);
    player->LookAt({0, 1.6f, 20});
    // The camera sits about 3 behind and 0.5 to the right, so a target 20 ahead is 23 away and
    // slightly left: -0.5 / 23 is about -0.022. Aiming from the first-person eye would give 0,
    // outside the tolerance.
    EXPECT_NEAR(player->CameraForward().x, -0.5f / 23.0f, 0.01f) << "aimed from where the camera is";
    cam->SetThirdPerson(false);
    EXPECT_EQ(player->Camera()->position, cam->firstPersonOffset);
}

}  // namespace
