// Light after dark, which only the drawing sees: the view hands the drawing
// the eight lamps nearest the eye of a place at night and the torch along the
// view while the Torch setting is on; by day there is neither torch nor lamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GamePlayScene.h"
#include "frontend/NightLights.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/storage/DataFolder.h"
#include "platform/present/DrawView.h"
#include "state/GameManager.h"
#include "support/TempFolder.h"

namespace {

using engine::Engine;
using engine::Vec3;

present::DrawView ViewOfLevel(int level, bool torch = true) {
    engine::ProcessState::ResetAll();
    static testsupport::TempFolder data;  // the player's folder, for as long as the tests run
    platform::DataFolder::SetOverride(data.Path());
    content::RegisterGamePlayScene();
    GameManager::Instance().CurrentLevel = level;
    Engine::LoadScene("GamePlay");
    Engine::RunFrames(2);
    present::ViewCollector collector;
    present::DrawView view;
    present::ViewCollector::Options options;
    options.torch = torch;
    collector.Collect(view, options);
    return view;
}

float Distance(const present::DrawLamp& lamp, Vec3 eye) { return Vec3::Distance(lamp.position, eye); }

// Police Station, Cemetery, Mall and Radio Tower are at night; Trailer Park, with its two lamps, at dusk.
TEST(NightLights, TheDrawingGetsTheEightLampsNearestTheEyeAndTheTorchAtNightAndNeitherByDay) {
    for (int level : {6, 14, 16, 19}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const present::DrawView view = ViewOfLevel(level);
        ASSERT_TRUE(view.camera.present);
        EXPECT_TRUE(view.light.night);
        const Vec3 eye = view.camera.position;
        std::vector<float> all;
        for (engine::PointLight* lamp : Engine::FindAll<engine::PointLight>())
            all.push_back(Vec3::Distance(lamp->sceneObject()->GetPosition(), eye));
        std::sort(all.begin(), all.end());
        ASSERT_EQ(view.lamps.size(), std::min<size_t>(all.size(), present::kDrawnLamps));
        ASSERT_GE(view.lamps.size(), 4u) << "lamps light the fight";
        for (size_t k = 0; k < view.lamps.size(); ++k) EXPECT_FLOAT_EQ(Distance(view.lamps[k], eye), all[k]);
        const frontend::NightLights lit = frontend::NightLights::For(view);
        EXPECT_EQ(lit.lamps, static_cast<int>(view.lamps.size()));
        EXPECT_GT(lit.torchColor.x, 0.0f) << "the torch is on by default";
        EXPECT_EQ(lit.torchAt, eye);
        EXPECT_GT(Vec3::Dot(lit.torchAim, view.camera.rotation.Rotate(Vec3::Forward())), 0.999f) << "along the view";
        const frontend::NightLights dark = frontend::NightLights::For(ViewOfLevel(level, false));
        EXPECT_EQ(dark.torchColor, Vec3{}) << "the torch switched off";
        EXPECT_EQ(dark.lamps, lit.lamps) << "the lamps stay lit";
        // Either one is drawn by the program that adds the night's light; only an unlit frame goes without.
        EXPECT_TRUE(lit.Lit());
        EXPECT_TRUE(dark.Lit()) << "the lamps alone";
    }
    const present::DrawView dusk = ViewOfLevel(13);
    EXPECT_FALSE(dusk.light.night);
    EXPECT_TRUE(dusk.lamps.empty()) << "lamps are lit at night only";
    EXPECT_FALSE(dusk.light.torch);
    const frontend::NightLights unlit = frontend::NightLights::For(dusk);
    EXPECT_EQ(unlit.lamps, 0);
    EXPECT_EQ(unlit.torchColor, Vec3{}) << "no torch by day";
    EXPECT_FALSE(unlit.Lit());
}

}  // namespace
