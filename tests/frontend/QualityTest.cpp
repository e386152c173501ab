// The graphics quality: what the first start's probe picks from its frame's
// time and the renderer's name, and what each quality spends.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "app/WindowGame.h"
#include "frontend/Offscreen.h"
#include "frontend/Quality.h"
#include "frontend/Renderer.h"
#include "platform/prefs/Preferences.h"
#include "platform/settings/Settings.h"

namespace {

using frontend::Quality;

TEST(GraphicsQuality, TheProbesTimePicksTheBestQualityWithinTheBudget) {
    struct Case {
        double probeMs;
        bool software;
        double budgetMs;
        Quality expected;
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {2, false, 16, Quality::High},     // a graphics card
        {11, false, 16, Quality::High},    // its level frame about 15 ms
        {12, false, 16, Quality::Medium},  // about 17 ms at high, 10 at medium
        {14, true, 16, Quality::Low},      // a software renderer saves little at medium,
        {14, false, 16, Quality::Medium},  // a graphics card much
        {12, true, 16, Quality::Medium},
        {27, true, 16, Quality::Low},      // llvmpipe on two threads at 1280 x 720
        {27, true, 40, Quality::High},     // the same under a looser budget
        {90, false, 16, Quality::Low},
        {0, false, 16, Quality::Medium},  // a failed probe: the middle way
        {-3, true, 16, Quality::Medium},
        {kNaN, false, 16, Quality::Medium},
        {kInf, false, 16, Quality::Medium},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::PickQuality(c.probeMs, c.software, c.budgetMs), c.expected)
            << c.probeMs << " ms, software " << c.software << ", budget " << c.budgetMs;
}

TEST(GraphicsQuality, SoftwareRenderersAreKnownByTheirNames) {
    EXPECT_TRUE(frontend::SoftwareRenderer("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(frontend::SoftwareRenderer("softpipe"));
    EXPECT_TRUE(frontend::SoftwareRenderer("Mesa X11 swrast"));
    EXPECT_FALSE(frontend::SoftwareRenderer("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
    EXPECT_FALSE(frontend::SoftwareRenderer("AMD Radeon RX 580 (polaris10, LLVM 15.0.6)"));
    EXPECT_FALSE(frontend::SoftwareRenderer(""));
}

// Each step down spends no more than the one above it, and the setting's numbers read as the qualities.
TEST(GraphicsQuality, EachLowerQualitySpendsNoMore) {
    const frontend::QualityChoices low = frontend::ChoicesFor(Quality::Low), medium = frontend::ChoicesFor(Quality::Medium),
                                   high = frontend::ChoicesFor(Quality::High);
    for (const auto& [lower, upper] : {std::pair{low, medium}, std::pair{medium, high}}) {
        EXPECT_LT(lower.renderScale, upper.renderScale);
        EXPECT_LE(lower.nearBodies, upper.nearBodies);
        EXPECT_LE(lower.farBodies, upper.farBodies);
        EXPECT_LE(lower.marks, upper.marks);
        EXPECT_GE(lower.nearestTexels, upper.nearestTexels);
    }
    EXPECT_EQ(high.renderScale, 100);
    EXPECT_FALSE(high.nearestTexels) << "high reads the surfaces filtered";
    using platform::Settings;
    for (int q = 0; q <= 2; ++q)
        EXPECT_EQ(frontend::ChoicesFor(frontend::QualityFromSetting(q)).renderScale, Settings::QualityRenderScale(q));
    EXPECT_EQ(frontend::QualityFromSetting(0), Quality::Low);
    EXPECT_EQ(frontend::QualityFromSetting(1), Quality::Medium);
    EXPECT_EQ(frontend::QualityFromSetting(2), Quality::High);
    EXPECT_EQ(frontend::QualityFromSetting(7), Quality::High);
}

// The probe stores a quality (with its render scale) only while none is stored: a quality the player chose,
// with the scale tuned after it, stays as it is at every later start.
TEST(GraphicsQuality, TheProbeStoresAQualityOnceAndNeverOverAChosenOne) {
    using platform::Preferences;
    using platform::Settings;
    frontend::OffscreenContext context;
    std::string why;
    if (!context.Open(320, 180, why)) GTEST_SKIP() << "no offscreen OpenGL context: " << why;
    frontend::Renderer renderer;
    ASSERT_TRUE(renderer.ready());
    Preferences::Use(nullptr);
    const std::string qualityKey(Settings::Range(Settings::GraphicsQuality).key);
    app::ProbeQualityOnFirstStart(renderer, 320, 180);
    ASSERT_TRUE(Preferences::HasKey(qualityKey));
    const int picked = Settings::Get(Settings::GraphicsQuality);
    EXPECT_EQ(Settings::Get(Settings::RenderScale), Settings::QualityRenderScale(picked));
    EXPECT_EQ(renderer.quality().renderScale, 100) << "the renderer's own quality is put back after the probe";
    for (int chosen = 0; chosen <= 2; ++chosen) {
        Settings::Set(Settings::GraphicsQuality, chosen);
        Settings::Set(Settings::RenderScale, 60);  // tuned after the quality
        app::ProbeQualityOnFirstStart(renderer, 320, 180);
        EXPECT_EQ(Settings::Get(Settings::GraphicsQuality), chosen);
        EXPECT_EQ(Settings::Get(Settings::RenderScale), 60) << "quality " << chosen;
    }
    Preferences::Use(nullptr);
}

}  // namespace
