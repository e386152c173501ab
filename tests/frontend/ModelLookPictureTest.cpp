// The example mod "models" (tests/data/mods/models) drawn offscreen: its
// pistol and rifle stand in for the sidearm and Gun4 in hand and its figure
// for the walker's body, both wearing a colour nothing else in the game has. Without the mod
// the same pictures hold none of it. With ZT_PICTURE_DIR set, each picture
// is also written there as a PNG to look at.
// Skipped, with the reason, where no offscreen OpenGL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/WindowGame.h"
#include "content/GameData.h"
#include "content/Zombies.h"
#include "frontend/ModelLooks.h"
#include "frontend/Offscreen.h"
#include "frontend/Renderer.h"
#include "platform/engine/Engine.h"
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

// The guns wear the example's colour too: the body's pictures leave the gun in hand out.
void NoGun(present::DrawView& v) { v.gun.present = false; }

// Where the example's own colour shows: hot pink, far from every colour of the game's levels and bodies.
struct Marked {
    int pixels = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Marked MarkedPixels(const std::vector<uint8_t>& rgba) {
    Marked m;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            if (!(p[0] > 60 && p[0] > 3 * p[1] && p[2] > 2 * p[1] && p[2] > p[0] / 2)) continue;
            ++m.pixels;
            m.left = std::min(m.left, x);
            m.right = std::max(m.right, x);
            m.top = std::min(m.top, y);
            m.bottom = std::max(m.bottom, y);
        }
    return m;
}

class ModelLookPictureTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        context_ = std::make_unique<frontend::OffscreenContext>();
        std::string why;
        if (!context_->Open(kWidth, kHeight, why)) GTEST_SKIP() << "no offscreen OpenGL context: " << why;
        namespace fs = std::filesystem;
        const fs::path data = gameData_.Path() / "data";
        fs::copy(content::DefaultGameDataFolder(), data, fs::copy_options::recursive);
        if (modded()) {
            fs::create_directories(data / "mods");
            fs::copy(fs::path(ZT_EXAMPLE_MODS_DIR) / "models", data / "mods" / "models", fs::copy_options::recursive);
        }
        platform::data::Problems problems;
        content::ModReport mods;
        ASSERT_TRUE(content::LoadGameData(data, problems, &mods));
        ASSERT_TRUE(mods.skipped.empty()) << mods.skipped[0].problems[0].Line();
        app::ConsoleOptions options;
        options.dataDir = player_.Path().string();
        options.scene = "GamePlay";
        options.seed = 7;
        console_ = std::make_unique<app::Console>(options, out_);
        for (const char* line : {"load TestStage", "frames 2", "tap StartButton2", "frames 40"})
            ASSERT_TRUE(console_->Execute(line)) << line;
        renderer_ = std::make_unique<frontend::Renderer>();
    }
    void TearDown() override {
        renderer_.reset();
        console_.reset();
        // The rest of this process plays the shipped data again.
        platform::data::Problems problems;
        EXPECT_TRUE(content::LoadGameData(content::DefaultGameDataFolder(), problems));
    }
    bool modded() const { return GetParam(); }
    // `change` alters the collected view before it is drawn.
    std::vector<uint8_t> Draw(const std::string& name, const std::function<void(present::DrawView&)>& change = {}) {
        collector_.Collect(view_, app::ViewOptions(platform::Input::Current()));
        if (change) change(view_);
        renderer_->Draw(view_, kWidth, kHeight);
        glFinish();
        std::vector<uint8_t> rgba = context_->ReadPixels();
        if (const char* dir = std::getenv("ZT_PICTURE_DIR")) {
            std::string error;
            const std::string file = std::string(dir) + "/" + name + (modded() ? "-modded" : "-shipped") + ".png";
            EXPECT_TRUE(frontend::SavePng(file, kWidth, kHeight, rgba, error)) << error;
        }
        return rgba;
    }

    testsupport::TempFolder gameData_, player_;
    std::unique_ptr<frontend::OffscreenContext> context_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
    std::unique_ptr<frontend::Renderer> renderer_;
    present::ViewCollector collector_;
    present::DrawView view_;
};

// The sidearm (the mod's pistol) and the rifle Gun4 (the mod's rifle) in hand: low on the right, and up at the
// eye on the centre line when aimed, as the generated guns are held.
TEST_P(ModelLookPictureTest, TheModsGunsAreTheGunsInHandHeldAndAimed) {
    kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    ASSERT_NE(player, nullptr);
    auto* rack = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>();
    ASSERT_NE(rack, nullptr);
    for (kit::WeaponSlot& slot : rack->weaponList) slot.owned = true;
    for (int index : {0, 6}) {
        ASSERT_TRUE(rack->SelectWeapon(index));
        ASSERT_TRUE(console_->Execute("frames 1"));
        collector_.Collect(view_, app::ViewOptions(platform::Input::Current()));  // the view sees it drawn from here
        ASSERT_TRUE(console_->Execute("frames 40"));                               // and settled
        const std::string name = rack->CurrentWeapon()->weaponName;
        SCOPED_TRACE(name);
        const Marked held = MarkedPixels(Draw("gun-" + name));
        ASSERT_TRUE(view_.gun.present);
        EXPECT_EQ(view_.gun.model.empty(), !modded());
        if (!modded()) {
            EXPECT_EQ(held.pixels, 0) << "the generated gun wears none of the example's colour";
            continue;
        }
        EXPECT_TRUE(frontend::DrawnFromModel(view_.gun));
        EXPECT_GT(held.pixels, 500) << "the model's furniture";
        EXPECT_GT(held.left, kWidth / 2) << "held to the right of the crosshair";
        EXPECT_GT(held.bottom, kHeight * 3 / 4) << "and low";
        const Marked aimed = MarkedPixels(Draw("gun-" + name + "-aimed", [](present::DrawView& v) { v.gun.aiming = true; }));
        ASSERT_GT(aimed.pixels, 500);
        EXPECT_NEAR((aimed.left + aimed.right) / 2, kWidth / 2, kWidth / 8) << "up at the eye, on the centre line";
    }
}

TEST_P(ModelLookPictureTest, TheModsFigureIsTheWalkersBodyStandingAndFallen) {
    kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
    ASSERT_NE(player, nullptr);
    engine::SceneObject* body = player->sceneObject();
    const Vec3 at = body->GetPosition() + body->GetRotation().Rotate(Vec3{0, 0, 5});
    engine::SceneObject* walker =
        engine::Engine::Clone(content::ZombieTemplate(content::ZombieKindNamed("Walker")), {at.x, 0, at.z},
                              engine::Quat::AngleAxis(180, Vec3::Up()) * body->GetRotation());
    ASSERT_TRUE(console_->Execute("frames 10"));
    const Marked standing = MarkedPixels(Draw("walker-standing", NoGun));
    ASSERT_EQ(view_.zombies.size(), 1u);
    if (!modded()) {
        EXPECT_EQ(standing.pixels, 0) << "the generated walker wears none of the example's colour";
        return;
    }
    EXPECT_TRUE(frontend::DrawnFromModel(view_.zombies[0]));
    ASSERT_GT(standing.pixels, 300) << "the figure's shirt";
    EXPECT_LT(standing.left, kWidth / 2);
    EXPECT_GT(standing.right, kWidth / 2) << "straight ahead of the player";
    EXPECT_NEAR(standing.top, kHeight / 2, 20) << "the collar of a standing figure's shirt just under the eye's height";

    auto* health = walker->GetComponent<kit::NpcHealth>();
    ASSERT_NE(health, nullptr);
    health->ApplyDamage(1e4f, body->Forward(), {}, nullptr, false, false, nullptr, 0);
    ASSERT_TRUE(console_->Execute("frames 1"));
    collector_.Collect(view_, app::ViewOptions(platform::Input::Current()));  // the view sees it fall from here
    ASSERT_TRUE(console_->Execute("frames 200"));
    if (engine::SceneObject* coin = health->fifty.Get()) coin->SetActive(false);
    const Marked fallen = MarkedPixels(Draw("walker-fallen", NoGun));
    ASSERT_TRUE(view_.zombies[0].dead);
    ASSERT_GT(fallen.pixels, 100) << "the shirt of the fallen figure";
    EXPECT_GT(fallen.top, standing.bottom) << "lying on the ground, below where its chest stood";
}

INSTANTIATE_TEST_SUITE_P(ShippedAndModded, ModelLookPictureTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Modded" : "Shipped"; });

}  // namespace
