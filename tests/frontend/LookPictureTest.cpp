// Pictures of the zombies' bodies in the test yard, drawn offscreen with the
// view collected every frame as the window does: the three kinds side by side
// read as three standing figures, the brute the broadest; a fallen zombie is
// drawn low on the ground. With ZT_PICTURE_DIR set, each picture is also
// written there as a PNG to look at.
// Skipped, with the reason, where no offscreen OpenGL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/WindowGame.h"
#include "content/Zombies.h"
#include "frontend/Offscreen.h"
#include "frontend/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/Weapon.h"
#include "platform/kit/WeaponRack.h"
#include "platform/present/DrawView.h"
#include "support/TempFolder.h"

namespace {

using engine::Vec3;

constexpr int kWidth = 640, kHeight = 360;

struct Blob {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, pixels = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

class LookPictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = std::make_unique<frontend::OffscreenContext>();
        std::string why;
        if (!context_->Open(kWidth, kHeight, why)) GTEST_SKIP() << "no offscreen OpenGL context: " << why;
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = "GamePlay";
        options.seed = 7;
        console_ = std::make_unique<app::Console>(options, out_);
        Do("load TestStage");
        Do("frames 2");
        Do("tap StartButton2");
        Do("frames 2");
        player_ = engine::Engine::FindFirst<kit::PlayerController>();
        ASSERT_NE(player_, nullptr);
        renderer_ = std::make_unique<frontend::Renderer>();
    }
    void TearDown() override {
        renderer_.reset();
        console_.reset();
    }
    void Do(const std::string& line) { ASSERT_TRUE(console_->Execute(line)) << line; }
    engine::SceneObject* Spawn(const char* kind, Vec3 offset, float turn = 180) {
        engine::SceneObject* body = player_->sceneObject();
        const Vec3 at = body->GetPosition() + body->GetRotation().Rotate(offset);
        return engine::Engine::Clone(content::ZombieTemplate(content::ZombieKindNamed(kind)), {at.x, 0, at.z},
                                     engine::Quat::AngleAxis(turn, Vec3::Up()) * body->GetRotation());
    }
    // Frames run with the view read after each, as the window reads it.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Do("frames 1");
            collector_.Collect(view_, app::ViewOptions(platform::Input::Current()));
        }
    }
    // `change` alters the collected view before it is drawn (to hide a part of it, or aim).
    template <typename Change>
    std::vector<uint8_t> Draw(const std::string& name, Change change) {
        collector_.Collect(view_, app::ViewOptions(platform::Input::Current()));
        change(view_);
        renderer_->Draw(view_, kWidth, kHeight);
        glFinish();
        std::vector<uint8_t> rgba = context_->ReadPixels();
        if (const char* dir = std::getenv("ZT_PICTURE_DIR")) {
            std::string error;
            EXPECT_TRUE(frontend::SavePng(std::string(dir) + "/" + name + ".png", kWidth, kHeight, rgba, error)) << error;
        }
        return rgba;
    }
    std::vector<uint8_t> Draw(const std::string& name) {
        return Draw(name, [](present::DrawView&) {});
    }
    // The pixels two pictures differ in, within a band of columns.
    static Blob Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int fromColumn, int toColumn) {
        Blob blob;
        for (int y = 0; y < kHeight; ++y)
            for (int x = fromColumn; x < toColumn; ++x) {
                const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
                const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
                if (d < 30) continue;
                blob.left = std::min(blob.left, x);
                blob.right = std::max(blob.right, x);
                blob.top = std::min(blob.top, y);
                blob.bottom = std::max(blob.bottom, y);
                ++blob.pixels;
            }
        return blob;
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<frontend::OffscreenContext> context_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
    std::unique_ptr<frontend::Renderer> renderer_;
    kit::PlayerController* player_ = nullptr;
    present::ViewCollector collector_;
    present::DrawView view_;
};

TEST_F(LookPictureTest, TheThreeKindsStandAsFiguresTheBruteTheBroadest) {
    const std::vector<uint8_t> empty = Draw("yard");
    engine::SceneObject* kinds[] = {Spawn("Walker", {-3.2f, 0, 6}), Spawn("Runner", {0, 0, 6.4f}),
                                    Spawn("Brute", {3.2f, 0, 6})};
    Run(24);  // a few steps in
    const std::vector<uint8_t> three = Draw("walker-runner-brute");
    Blob blobs[3];
    for (int k = 0; k < 3; ++k) {
        blobs[k] = Difference(empty, three, k * kWidth / 3, (k + 1) * kWidth / 3);
        SCOPED_TRACE(kinds[k]->name);
        ASSERT_GT(blobs[k].pixels, 400);
        EXPECT_GT(blobs[k].height(), blobs[k].width()) << "a standing figure, taller than wide";
        EXPECT_GT(blobs[k].height(), kHeight / 5);
    }
    EXPECT_GT(blobs[2].pixels, blobs[0].pixels) << "the brute is broader than the walker";
    EXPECT_GT(blobs[0].pixels, blobs[1].pixels) << "the walker fuller than the runner";
}

TEST_F(LookPictureTest, AFallenZombieLiesLowOnTheGround) {
    const std::vector<uint8_t> empty = Draw("yard");
    engine::SceneObject* zombie = Spawn("Walker", {0.3f, 0, 4.5f});
    Run(20);
    const Blob standing = Difference(empty, Draw("walker-mid-walk"), 0, kWidth);
    auto* health = zombie->GetComponent<kit::NpcHealth>();
    ASSERT_NE(health, nullptr);
    health->ApplyDamage(1e4f, player_->sceneObject()->Forward(), {}, nullptr, false, false, nullptr, 0);
    Run(12);
    Draw("walker-falling");
    Run(200);
    // The kill's coin pop-up floats over the corpse: out of the picture, only the body counts.
    if (engine::SceneObject* coin = health->fifty.Get()) coin->SetActive(false);
    const Blob body = Difference(empty, Draw("walker-lying-dead"), 0, kWidth);
    ASSERT_GT(standing.pixels, 300);
    ASSERT_GT(body.pixels, 300);
    EXPECT_GT(body.top, standing.top + standing.height() / 2) << "nothing of it as high as a standing one's hips";
    EXPECT_NEAR(body.bottom, standing.bottom, 40) << "on the ground it stood on";
}

TEST_F(LookPictureTest, BitingHitAndHeadShotPictures) {
    engine::SceneObject* runner = Spawn("Runner", {0, 0, 3});
    Spawn("Brute", {1.2f, 0, 3.5f});
    Run(50);
    Draw("runner-brute-biting");
    auto* health = runner->GetComponent<kit::NpcHealth>();
    ASSERT_NE(health, nullptr);
    // Shots at the nearest head until one kills.
    for (int shot = 0; shot < 12 && !health->dead(); ++shot) {
        console_->Execute("shoot Head");
        Run(shot == 0 ? 3 : 25);
        if (shot == 0) Draw("runner-hit-in-the-head");
    }
    ASSERT_TRUE(health->dead());
    Run(6);
    Draw("head-shot-burst");
    bool burst = false;
    for (const present::DrawZombie& z : view_.zombies) burst = burst || (z.dead && z.headShot);
    EXPECT_TRUE(burst) << "the kill was seen as a head-shot";
    Run(90);
    Draw("head-shot-after");
}

// Every gun of the shop in hand is a model of its own in the lower right, centred when aimed down its
// sights, and brought in toward the middle (tipped, its magazine out) halfway through a reload.
TEST_F(LookPictureTest, EachGunInHandAimedAndReloading) {
    auto* rack = player_->sceneObject()->GetComponentInChildren<kit::WeaponRack>();
    ASSERT_NE(rack, nullptr);
    for (kit::WeaponSlot& slot : rack->weaponList) slot.owned = true;
    auto hidden = [](present::DrawView& v) { v.gun.present = false; };
    const int columns = kWidth * 4 / 5;  // left of the ammo count, which goes with the gun
    std::vector<int> sizes;
    for (int i = 0; i < static_cast<int>(rack->weaponList.size()); ++i) {
        if (!rack->SelectWeapon(i)) continue;
        Run(40);  // drawn and settled
        kit::Weapon* weapon = rack->CurrentWeapon();
        ASSERT_NE(weapon, nullptr);
        const std::string name = weapon->weaponName;
        SCOPED_TRACE(name);
        const std::vector<uint8_t> none = Draw("no-gun", hidden);
        const Blob held = Difference(none, Draw("gun-" + name + "-in-hand"), 0, columns);
        ASSERT_GT(held.pixels, 300);
        EXPECT_GT(held.left, kWidth / 2) << "held to the right";
        EXPECT_GT(held.bottom, kHeight * 3 / 4) << "held low";
        const Blob aimed = Difference(none, Draw("gun-" + name + "-aimed", [](present::DrawView& v) {
                                          v.gun.aiming = true;
                                      }), 0, columns);
        ASSERT_GT(aimed.pixels, 300);
        EXPECT_NEAR((aimed.left + aimed.right) / 2, kWidth / 2, kWidth / 8) << "up at the eye, on the centre line";
        weapon->bulletsLeft = 1;
        weapon->Reload();
        Run(static_cast<int>(weapon->reloadTime * 60 * 0.45f));
        const Blob reloading = Difference(none, Draw("gun-" + name + "-reloading"), 0, columns);
        EXPECT_LT(reloading.left, held.left) << "brought in toward the middle";
        sizes.push_back(held.pixels);
        Run(static_cast<int>(weapon->reloadTime * 60));
    }
    ASSERT_GE(sizes.size(), 8u);
    // Not one model for all: the guns cover different amounts of the picture.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_GT(sizes.back(), sizes.front() * 3 / 2);
}

// Shots at the ground leave marks that stay, and throw up dust where they strike.
TEST_F(LookPictureTest, ShotsAtTheGroundLeaveMarks) {
    engine::SceneObject* eye = player_->Camera();
    ASSERT_NE(eye, nullptr);
    player_->LookAt(eye->GetPosition() + player_->sceneObject()->Forward() * 3.0f - Vec3{0, 1.5f, 0});  // the ground
    kit::Weapon* weapon = player_->sceneObject()->GetComponentInChildren<kit::WeaponRack>()->CurrentWeapon();
    ASSERT_NE(weapon, nullptr);
    const std::vector<uint8_t> before = Draw("ground-before-shots");
    for (int shot = 0; shot < 3; ++shot) {
        ASSERT_EQ(weapon->Fire(), kit::Weapon::Refusal::None);
        Run(30);
    }
    ASSERT_EQ(weapon->Fire(), kit::Weapon::Refusal::None);
    Run(4);
    // Round the crosshair only: the flash and the case are by the gun.
    const std::vector<uint8_t> after = Draw("ground-shot-marks-and-dust");
    Blob marked = Difference(before, after, kWidth / 2 - 40, kWidth / 2 + 40);
    EXPECT_GT(marked.pixels, 40) << "marks and dust round the crosshair";
    EXPECT_LT(marked.bottom, kHeight / 2 + 60);
}

// A level in play has surface detail nearly everywhere: ground, walls and crates are textured, so most
// pixels differ from their neighbour on the right (with flat colour and the broad grain alone about one in
// twenty did).
TEST_F(LookPictureTest, MostOfALevelInPlayHasSurfaceDetail) {
    Do("set GameManager.CurrentLevel 20");
    Do("load GamePlay");
    Do("frames 1");
    Run(120);
    const std::vector<uint8_t> picture = Draw("level-20-in-play");
    size_t differing = 0, all = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x + 1 < kWidth; ++x) {
            const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
            int d = 0;
            for (int c = 0; c < 3; ++c) d += std::abs(picture[i + c] - picture[i + 4 + c]);
            differing += d >= 1 ? 1 : 0;
            ++all;
        }
    const double share = static_cast<double>(differing) / static_cast<double>(all);
    EXPECT_GT(share, 0.5) << share;
    std::printf("share of pixels differing from their neighbour: %.3f\n", share);
}

}  // namespace
