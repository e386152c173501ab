// The canvas on screens of other shapes: how far the screen reaches beyond it,
// the HUD anchored to the nearest edge of the safe area by thirds, what spans
// the canvas stretched to the edges, menus left centred, and the pointer hitting
// a HUD button where it is drawn.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Widgets.h"
#include "platform/present/ScreenLayout.h"
#include "platform/present/UiPointer.h"

namespace {

using engine::CanvasRect;
using engine::Engine;
using present::ScreenLayout;

void ExpectRect(const CanvasRect& got, const CanvasRect& want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

TEST(ScreenLayout, TheScreenBeyondTheCanvasForEachShape) {
    struct Case {
        int width, height;
        float left, right, top, bottom;
    };
    const Case cases[] = {
        {1280, 720, 0, 0, 0, 0},   {2560, 1440, 0, 0, 0, 0},  // 16:9 at any size: the canvas itself
        {2400, 1080, 160, 160, 0, 0},                          // a 20:9 phone: 1600 x 720 units
        {3440, 1440, 220, 220, 0, 0},                          // 21:9: 1720 units across at 2 px each
        {1280, 960, 0, 0, 120, 120},                           // 4:3: taller
        {0, 720, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const ScreenLayout l = ScreenLayout::ForDrawable(c.width, c.height);
        EXPECT_NEAR(l.left, c.left, 0.5f);
        EXPECT_NEAR(l.right, c.right, 0.5f);
        EXPECT_NEAR(l.top, c.top, 0.5f);
        EXPECT_NEAR(l.bottom, c.bottom, 0.5f);
        if (c.width > 0) {
            const CanvasRect s = l.Screen();
            EXPECT_NEAR(s.width / s.height, static_cast<float>(c.width) / static_cast<float>(c.height), 0.002f);
        }
    }
}

TEST(ScreenLayout, TheHudGoesToTheNearestSafeEdgeByThirdsAndWhatSpansTheCanvasStretches) {
    // 2400 x 1080 with a notch of 90 pixels (60 units) on the left.
    const ScreenLayout l = ScreenLayout::ForDrawable(2400, 1080, 90, 0, 0, 0);
    const float edge = l.left;  // 160
    struct Case {
        const char* what;
        CanvasRect rect, shown;
    };
    const Case cases[] = {
        {"a health bar at the top left", {20, 20, 300, 24}, {20 - edge + 60, 20, 300, 24}},
        {"the pause button at the top right", {1200, 12, 64, 64}, {1200 + edge, 12, 64, 64}},
        {"the timer in the middle", {540, 12, 200, 56}, {540, 12, 200, 56}},
        {"a stick at the bottom left", {60, 470, 200, 200}, {60 - edge + 60, 470, 200, 200}},
        {"a sheet over the whole canvas", {0, 0, 1280, 720}, {-edge, 0, 1280 + 2 * edge, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectRect(l.PlaceHud(c.rect), c.shown);
    }
    // Outside the HUD only what spans the canvas changes.
    ExpectRect(l.Stretch({1200, 12, 64, 64}), {1200, 12, 64, 64});
    ExpectRect(l.Stretch({0, 0, 1280, 720}), {-edge, 0, 1280 + 2 * edge, 720});

    // A 16:9 phone whose notch is wider than any bar: the HUD moves in, clear of it.
    const ScreenLayout notched = ScreenLayout::ForDrawable(1280, 720, 0, 0, 40, 0);
    ExpectRect(notched.PlaceHud({20, 20, 300, 24}), {20, 60, 300, 24});
    ExpectRect(notched.PlaceHud({60, 470, 200, 200}), {60, 470, 200, 200});
}

TEST(ScreenLayout, OnlyTheHudIsAnchoredAndThePointerHitsItWhereItIsDrawn) {
    engine::SceneObject* hud = Engine::CreateObject("HUD");
    hud->AddComponent<engine::HudLayer>();
    engine::SceneObject* pause = Engine::CreateObject("PauseButton", hud);
    pause->AddComponent<engine::Button>()->rect = {1200, 12, 64, 64};
    engine::SceneObject* menu = Engine::CreateObject("MenuButton");
    menu->AddComponent<engine::Button>()->rect = {1200, 300, 64, 64};

    // Without a screen (the headless game) every rectangle is where the game put it.
    ExpectRect(ScreenLayout::Current().Place(pause, {1200, 12, 64, 64}), {1200, 12, 64, 64});
    EXPECT_EQ(present::UiPointer::ButtonAt(1230, 40), pause->GetComponent<engine::Button>());

    ScreenLayout::Set(ScreenLayout::ForDrawable(2400, 1080));
    const float edge = ScreenLayout::Current().left;
    ExpectRect(ScreenLayout::Current().Place(pause, {1200, 12, 64, 64}), {1200 + edge, 12, 64, 64});
    ExpectRect(ScreenLayout::Current().Place(menu, {1200, 300, 64, 64}), {1200, 300, 64, 64});
    EXPECT_EQ(present::UiPointer::ButtonAt(1230 + edge, 40), pause->GetComponent<engine::Button>());
    EXPECT_EQ(present::UiPointer::ButtonAt(1230, 40), nullptr);  // where the game's rectangle is, nothing is drawn
    EXPECT_EQ(present::UiPointer::ButtonAt(1230, 330), menu->GetComponent<engine::Button>());
    ScreenLayout::ResetForNewProcess();
}

}  // namespace
