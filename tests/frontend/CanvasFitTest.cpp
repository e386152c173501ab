// The 1280 x 720 canvas inside any framebuffer: aspect kept, centred, pointer
// positions mapped back, beyond the canvas too where the framebuffer is wider.
#include <gtest/gtest.h>

#include "frontend/Renderer.h"

namespace {

TEST(CanvasFit, KeepsTheAspectWithBarsOnTheShortSide) {
    struct Case {
        int width, height;
        frontend::CanvasViewport expected;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720, 1.0f}},     {2560, 1440, {0, 0, 2560, 1440, 2.0f}},
        {1000, 1000, {0, 218, 1000, 563, 0.78125f}}, {1920, 720, {320, 0, 1280, 720, 1.0f}},
        {640, 360, {0, 0, 640, 360, 0.5f}},       {0, 720, {0, 0, 0, 0, 1.0f}},
    };
    for (const Case& c : cases) {
        const frontend::CanvasViewport v = frontend::FitCanvas(c.width, c.height);
        EXPECT_EQ(v.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(v.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(v.height, c.expected.height) << c.width << "x" << c.height;
        if (c.width > 0) {
            EXPECT_FLOAT_EQ(v.scale, c.expected.scale);
        }
    }
}

TEST(CanvasFit, PointerPixelsMapToCanvasUnitsBeyondTheCanvasToo) {
    const frontend::CanvasViewport v = frontend::FitCanvas(1920, 720);  // 320 beyond the canvas at each side
    float x = 0, y = 0;
    EXPECT_TRUE(frontend::ToCanvas(v, 320, 0, x, y));
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_TRUE(frontend::ToCanvas(v, 960, 360, x, y));
    EXPECT_FLOAT_EQ(x, 640);
    EXPECT_FLOAT_EQ(y, 360);
    // Where the HUD is anchored beyond the canvas the pointer still is on the screen.
    EXPECT_TRUE(frontend::ToCanvas(v, 100, 360, x, y));
    EXPECT_FLOAT_EQ(x, -220);
    EXPECT_TRUE(frontend::ToCanvas(v, 1700, 360, x, y));
    EXPECT_FLOAT_EQ(x, 1380);
    EXPECT_FALSE(frontend::ToCanvas(v, 1920, 360, x, y));
    EXPECT_FALSE(frontend::ToCanvas(v, -1, 360, x, y));

    const frontend::CanvasViewport hiDpi = frontend::FitCanvas(2560, 1440);
    EXPECT_TRUE(frontend::ToCanvas(hiDpi, 2000, 1000, x, y));
    EXPECT_FLOAT_EQ(x, 1000);
    EXPECT_FLOAT_EQ(y, 500);
}

}  // namespace
