// Pictures of the game drawn offscreen, read back region by region: the splash
// logo, the main menu's night backdrop and play button, the shop's gun model, the level map's locks and a HUD button
// where their rectangles say (a wide screen's HUD in its corners, no black bars), a
// level's sky and ground, the crosshair in the colour it is given, a zombie
// standing in front of the camera and a drum's blast.
// Skipped, with the reason, where no offscreen OpenGL context can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/WindowRun.h"
#include "frontend/Offscreen.h"
#include "frontend/Renderer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/kit/AI.h"
#include "platform/kit/ExplosiveDrum.h"
#include "platform/kit/PlayerController.h"
#include "platform/present/DrawView.h"
#include "platform/present/Focus.h"
#include "platform/present/ScreenLayout.h"
#include "platform/settings/Settings.h"
#include "app/WindowGame.h"
#include "platform/input/Input.h"
#include "support/TempFolder.h"

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

class Picture {
public:
    Picture(int width, int height, std::vector<uint8_t> rgba) : width_(width), height_(height), rgba_(std::move(rgba)) {}
    // The mean colour of a rectangle in picture pixels.
    Rgb Mean(int x, int y, int w, int h) const {
        Rgb sum;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) {
                const uint8_t* p = &rgba_[(static_cast<size_t>(row) * width_ + col) * 4];
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
            }
        const double n = static_cast<double>(w) * h;
        return {sum.r / n, sum.g / n, sum.b / n};
    }
    Rgb At(int x, int y) const { return Mean(x, y, 1, 1); }
    // Whether some size x size square of the picture is pure white throughout.
    bool HasWhiteBlock(int size) const {
        std::vector<int> run(static_cast<size_t>(width_), 0), tall(static_cast<size_t>(width_), 0);
        for (int row = 0; row < height_; ++row) {
            int across = 0;
            for (int col = 0; col < width_; ++col) {
                const uint8_t* p = &rgba_[(static_cast<size_t>(row) * width_ + col) * 4];
                across = p[0] == 255 && p[1] == 255 && p[2] == 255 ? across + 1 : 0;
                run[static_cast<size_t>(col)] = across;
                int& up = tall[static_cast<size_t>(col)];
                up = across >= size ? up + 1 : 0;
                if (up >= size) return true;
            }
        }
        return false;
    }
    // The mean of a canvas rectangle, wherever the canvas lands in this picture.
    Rgb CanvasMean(float x, float y, float w, float h) const {
        const frontend::CanvasViewport v = frontend::FitCanvas(width_, height_);
        return Mean(v.x + static_cast<int>(x * v.scale), v.y + static_cast<int>(y * v.scale),
                    std::max(1, static_cast<int>(w * v.scale)), std::max(1, static_cast<int>(h * v.scale)));
    }

private:
    int width_, height_;
    std::vector<uint8_t> rgba_;
};

double Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
Rgb Bytes(engine::Color c) { return {c.r * 255.0, c.g * 255.0, c.b * 255.0}; }

class PictureTest : public ::testing::Test {
protected:
    void Start(const std::string& scene, int width = 1280, int height = 720) {
        console_.reset();
        context_ = std::make_unique<frontend::OffscreenContext>();
        std::string why;
        if (!context_->Open(width, height, why)) GTEST_SKIP() << "no offscreen OpenGL context: " << why;
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = scene;
        options.seed = 11;
        console_ = std::make_unique<app::Console>(options, out_);
    }
    // A level that opens with nothing over the view (the first one has its tutorial).
    void StartLevel(int level, int width = 1280, int height = 720) {
        Start("GamePlay", width, height);
        if (IsSkipped()) return;
        Do("set GameManager.CurrentLevel " + std::to_string(level));
        Do("load GamePlay");
        Do("frames 1");
    }
    void Do(const std::string& line) { ASSERT_TRUE(console_->Execute(line)) << line; }
    // Level 2 a second in, and its crosshair (null when skipped).
    engine::Image* LevelCrosshair() {
        StartLevel(1);  // the farm: its yard is bare earth where the player stands
        if (IsSkipped()) return nullptr;
        Do("wait 1");
        Do("tap InstructionOk1");  // the first level's tutorial note, out of the way
        Do("wait 1");
        engine::SceneObject* o = engine::Engine::Find("Crosshair");
        return o ? o->GetComponent<engine::Image>() : nullptr;
    }
    Picture Take() { return Picture(context_->width(), context_->height(), app::PictureOfScene(*context_)); }

    testsupport::TempFolder folder_;
    std::unique_ptr<frontend::OffscreenContext> context_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
};

TEST_F(PictureTest, TheSplashLogoIsDrawnInItsRectangleInItsColour) {
    Start("SplashScreen");
    if (IsSkipped()) return;
    Do("frames 2");
    const engine::Image* logo = engine::Engine::Find("Logo")->GetComponent<engine::Image>();
    ASSERT_NE(logo, nullptr);
    const engine::CanvasRect r = logo->rect;
    const Picture picture = Take();
    // The face in the logo's colour, on the cheek between an eye and the mouth.
    EXPECT_LT(Distance(picture.CanvasMean(r.x + 0.22f * r.width, r.y + 0.52f * r.height, 8, 8), Bytes(logo->color)), 12);
    // Just outside it: the background, not the logo.
    EXPECT_GT(Distance(picture.CanvasMean(r.x - 12, r.y + 20, 6, 6), Bytes(logo->color)), 150);
}

TEST_F(PictureTest, ButtonsSitWhereTheScreenPlacesThemAndNothingIsBlackBeyondTheCanvas) {
    struct Case {
        const char* scene;
        const char* button;
        int width, height;
    };
    for (const Case c : {Case{"MainMenu", "PlayButton", 1280, 720}, Case{"MainMenu", "PlayButton", 1600, 720},
                         Case{"GamePlay", "PauseButton", 1280, 960}}) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.width) + "x" + std::to_string(c.height));
        Start(c.scene, c.width, c.height);
        if (IsSkipped()) return;
        // Level 1's tutorial panel hides the HUD while it shows: put away, as the player does.
        if (std::string(c.scene) == "GamePlay") {
            Do("frames 2");
            Do("tap InstructionOk1");
        }
        Do("wait 1");
        Do("ad accept");  // the consent dialog a first start shows over the menu
        Do("frames 1");
        engine::SceneObject* holder = engine::Engine::Find(c.button);
        ASSERT_NE(holder, nullptr);
        // A menu's button stays where the canvas puts it; the HUD's pause button goes to the screen's top edge.
        const present::ScreenLayout screen = present::ScreenLayout::ForDrawable(c.width, c.height);
        const engine::CanvasRect r = screen.Place(holder, holder->GetComponent<engine::Button>()->rect);
        const Picture picture = Take();
        // A light rim round a dark plate at both ends; a few units outside either end is what lies behind.
        for (const float edge : {r.x, r.x + r.width - 2}) {
            const Rgb rim = picture.CanvasMean(edge, r.y + r.height / 2 - 2, 2, 4);
            const Rgb plate = picture.CanvasMean(edge == r.x ? r.x + 6 : r.x + r.width - 14, r.y + 6, 8, 6);
            const Rgb outside = picture.CanvasMean(edge == r.x ? r.x - 10 : r.x + r.width + 6, r.y + r.height / 2, 4, 4);
            EXPECT_GT(rim.r + rim.g + rim.b, 360);
            EXPECT_GT(Distance(rim, plate), 150);
            EXPECT_GT(Distance(plate, outside), 60);
        }
        // Beyond the canvas the menu's backdrop or the world goes on: no black bar.
        const frontend::CanvasViewport v = frontend::FitCanvas(c.width, c.height);
        if (v.x > 0) {
            EXPECT_GT(Distance(picture.Mean(0, 0, v.x, c.height), {}), 30);
        }
        if (v.y > 0) {
            EXPECT_GT(Distance(picture.Mean(0, 0, c.width, v.y), {}), 30);
        }
    }
}

// The main menu stands in front of the town at night: a sky that lightens to a red glow at the
// roofs, a pale moon left of the title, and the dead on the road below the buttons' sides.
TEST_F(PictureTest, TheMainMenuStandsInFrontOfTheTownAtNight) {
    Start("MainMenu");
    if (IsSkipped()) return;
    Do("wait 1");
    Do("ad accept");
    Do("frames 1");
    const Picture picture = Take();
    const Rgb overhead = picture.CanvasMean(300, 50, 60, 20), low = picture.CanvasMean(230, 300, 60, 20);
    EXPECT_LT(overhead.r + overhead.g + overhead.b, 100) << "a night sky";
    EXPECT_GT(low.r, overhead.r * 2) << "the glow over the roofs";
    const Rgb moon = picture.CanvasMean(180, 110, 30, 20);
    EXPECT_GT(moon.r + moon.g + moon.b, 600) << "the moon";
    const Rgb walker = picture.CanvasMean(1185, 560, 20, 60), road = picture.CanvasMean(1240, 600, 20, 20);
    EXPECT_LT(walker.r + walker.g + walker.b, road.r + road.g + road.b) << "a figure darker than the road behind";
}

// At 1280 x 720 the screen is the canvas: every widget is drawn at the rectangle the game gives it.
TEST_F(PictureTest, AtSixteenByNineEveryWidgetIsDrawnAtItsOwnRectangle) {
    StartLevel(2);
    if (IsSkipped()) return;
    Do("wait 1");
    (void)Take();  // the picture sets the screen's layout for itself
    present::ScreenLayout::Set(present::ScreenLayout::ForDrawable(1280, 720));
    present::ViewCollector collector;
    present::DrawView view;
    collector.Collect(view, app::ViewOptions(platform::Input::Current()));
    std::vector<engine::CanvasRect> own;
    for (engine::SceneObject* o : engine::Engine::Objects())
        if (o->activeInTree())
            for (const auto& c : o->components())
                if (auto* w = dynamic_cast<engine::Widget*>(c.get())) own.push_back(w->ScreenRect());
    ASSERT_GT(view.widgets.size(), 5u);
    for (const present::DrawWidget& w : view.widgets) {
        const bool found = std::any_of(own.begin(), own.end(), [&](const engine::CanvasRect& r) { return r == w.rect; });
        EXPECT_TRUE(found) << w.rect.x << "," << w.rect.y << " " << w.rect.width << "x" << w.rect.height;
    }
}

// A 20:9 phone: the world fills the frame, the HUD sits in its corners, the crosshair in the middle.
TEST_F(PictureTest, AWideScreenShowsTheWorldToItsEdgesAndTheHudInItsCorners) {
    StartLevel(2, 2400, 1080);
    if (IsSkipped()) return;
    Do("wait 1");
    const Picture picture = Take();
    // No black columns at either side: the place's sky or buildings at the top, its ground at the
    // bottom, right to the edge (a bar would be black at both).
    for (const int x : {0, 2400 - 24}) {
        SCOPED_TRACE("column at " + std::to_string(x));
        const Rgb high = picture.Mean(x, 440, 24, 20);  // below the minimap, above the horizon
        const Rgb ground = picture.Mean(x, 1000, 24, 40);
        EXPECT_GT(high.r + high.g + high.b, 45);
        EXPECT_GT(ground.r + ground.g + ground.b, 45);
    }
    // The pause button's right rim 16 units in from the frame's right edge, not where the 16:9 canvas ends;
    // the health bar as far in from the left edge (CanvasMean reads beyond the canvas too).
    const present::ScreenLayout screen = present::ScreenLayout::ForDrawable(2400, 1080);
    engine::SceneObject* pause = engine::Engine::Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const engine::CanvasRect game = pause->GetComponent<engine::Button>()->rect;
    const engine::CanvasRect shown = screen.Place(pause, game);
    EXPECT_FLOAT_EQ(1280 + screen.right - (shown.x + shown.width), 1280 - (game.x + game.width));
    const Rgb rim = picture.CanvasMean(shown.x + shown.width - 2, shown.y + shown.height / 2 - 2, 2, 4);
    const Rgb atTheCanvasEdge = picture.CanvasMean(game.x + game.width - 2, game.y + game.height / 2 - 2, 2, 4);
    EXPECT_GT(rim.r + rim.g + rim.b, 360);
    EXPECT_GT(Distance(rim, atTheCanvasEdge), 100);
    engine::SceneObject* health = engine::Engine::Find("healthSlider");
    ASSERT_NE(health, nullptr);
    const engine::CanvasRect bar = screen.Place(health, health->GetComponent<engine::Slider>()->rect);
    EXPECT_FLOAT_EQ(bar.x, -screen.left + 20);
    const Rgb filled = picture.CanvasMean(bar.x + 10, bar.y + 6, 40, 12);
    EXPECT_GT(filled.r, filled.g + 80);  // the bar's red
}

// With a pad in hand the focused button wears a white frame outside its rim; the others do not.
TEST_F(PictureTest, ThePadsFocusedButtonIsFramedInWhite) {
    Start("MainMenu");
    if (IsSkipped()) return;
    Do("wait 1");
    Do("ad accept");
    Do("frames 1");
    platform::Input::Edit().padInHand = true;
    present::Focus::Step(platform::Input::Edit());
    engine::Button* play = engine::Engine::Find("PlayButton")->GetComponent<engine::Button>();
    engine::Button* help = engine::Engine::Find("HelpButton")->GetComponent<engine::Button>();
    ASSERT_EQ(present::Focus::Shown(), play);
    auto frame = [](const Picture& p, const engine::CanvasRect& r) {
        return p.CanvasMean(r.x - 4, r.y + r.height / 2 - 2, 3, 4);
    };
    const Picture focused = Take();
    const Rgb onPlay = frame(focused, play->rect), onHelp = frame(focused, help->rect);
    EXPECT_GT(onPlay.r + onPlay.g + onPlay.b, 720);
    EXPECT_GT(Distance(onPlay, onHelp), 200);
    platform::Input::Edit().padInHand = false;  // the mouse moved: no frame
    const Rgb without = frame(Take(), play->rect);
    EXPECT_LT(Distance(without, onHelp), 20);
}

// The shop shows the gun on show as its model, lit and shaded like the one in hand (the flat
// profile it replaced had four colours), each framed to fill the picture's width: a pistol stands
// tall for its length, a sniper's rifle is long and low.
TEST_F(PictureTest, TheGunShopShowsEachGunAsItsShadedModel) {
    Start("PlayerSelection");
    if (IsSkipped()) return;
    Do("frames 3");
    struct Seen {
        int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1, shades = 0;
        float tallness() const { return static_cast<float>(bottom - top) / static_cast<float>(right - left); }
    };
    auto look = [&] {
        Do("frames 2");
        const Picture picture = Take();
        const engine::CanvasRect r = engine::Engine::Find("InfoImage")->GetComponent<engine::Image>()->rect;  // 1:1 at 1280 x 720
        Seen seen;
        std::vector<int> colours;
        for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; ++y)
            for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; ++x) {
                const Rgb c = picture.At(x, y);
                if (c.r + c.g + c.b > 250) continue;  // the backdrop and the counter are lighter than any gun
                seen.left = std::min(seen.left, x);
                seen.right = std::max(seen.right, x);
                seen.top = std::min(seen.top, y);
                seen.bottom = std::max(seen.bottom, y);
                colours.push_back(static_cast<int>(c.r) / 4 * 4096 + static_cast<int>(c.g) / 4 * 64 +
                                  static_cast<int>(c.b) / 4);
            }
        std::sort(colours.begin(), colours.end());
        seen.shades = static_cast<int>(std::unique(colours.begin(), colours.end()) - colours.begin());
        return seen;
    };
    const Seen pistol = look();
    for (int k = 0; k < 5; ++k) Do("tap NextButton");
    const Seen sniper = look();
    for (const Seen* gun : {&pistol, &sniper}) {
        EXPECT_GT(gun->right - gun->left, 60) << "a gun across the picture";
        EXPECT_GT(gun->shades, 12) << "lit and shaded, not a flat profile";
    }
    EXPECT_GT(pistol.tallness(), sniper.tallness() * 1.5f) << "the pistol's grip and slide against the rifle's length";
}

TEST_F(PictureTest, TheLevelMapShowsALockOnLockedLevelsOnly) {
    Start("LevelSelection");
    if (IsSkipped()) return;
    Do("frames 2");
    const Picture picture = Take();
    // A fresh game: level 1 open, level 2 locked. The same corner of each button.
    const engine::Image* lock = engine::Engine::Find("Lock2")->GetComponent<engine::Image>();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(engine::Engine::Find("Lock1"), nullptr);
    const engine::CanvasRect onTwo = lock->rect;
    const engine::CanvasRect one = engine::Engine::Find("Level1")->GetComponent<engine::Button>()->rect;
    const engine::CanvasRect two = engine::Engine::Find("Level2")->GetComponent<engine::Button>()->rect;
    const float dx = onTwo.x - two.x, dy = onTwo.y - two.y;
    auto body = [&](float x, float y) { return picture.CanvasMean(x + 0.2f * 48, y + 0.76f * 48, 6, 6); };
    EXPECT_LT(Distance(body(onTwo.x, onTwo.y), Bytes(lock->color)), 30);
    EXPECT_GT(Distance(body(one.x + dx, one.y + dy), Bytes(lock->color)), 150);
}

TEST_F(PictureTest, ALevelShowsSkyAboveGroundAndTheCrosshairInItsColour) {
    engine::Image* crosshair = LevelCrosshair();
    if (IsSkipped()) return;
    ASSERT_NE(crosshair, nullptr);
    const engine::CanvasRect r = crosshair->rect;
    const float armX = r.x + r.width / 2 - 1, armY = r.y + 3;  // inside the upper arm
    for (const engine::Color colour : {engine::Color(1, 0, 1), engine::Color(0, 1, 1)}) {
        crosshair->color = colour;
        const Picture picture = Take();
        EXPECT_LT(Distance(picture.CanvasMean(armX, armY, 2, 3), Bytes(colour)), 30);
        // Sky: bluish and light at the top; ground: earthy at the bottom left, below the HUD.
        const Rgb sky = picture.CanvasMean(300, 120, 40, 40);
        const Rgb ground = picture.CanvasMean(60, 560, 80, 40);
        EXPECT_GT(sky.b, sky.r + 20);
        EXPECT_GT(sky.b, 100);
        EXPECT_GT(ground.r, ground.b + 20);
        EXPECT_GT(Distance(sky, ground), 80);
    }
}

// Over a zombie the kit turns the crosshair red; the drawing also changes its shape (a frame's
// corners close round the mark), so a player who cannot tell red from green still sees it. Each
// shape the player may choose, off and on a target; the player's colour shows off a target.
TEST_F(PictureTest, TheCrosshairsShapeOnATargetDiffersFromItsShapeOffOne) {
    engine::Image* crosshair = LevelCrosshair();
    if (IsSkipped()) return;
    ASSERT_NE(crosshair, nullptr);
    const engine::CanvasRect r = crosshair->rect;
    const float mx = r.x + r.width / 2, my = r.y + r.height / 2;
    const float corner = std::round(r.width * 0.55f);  // where the frame's corners stand, off the mark itself
    using platform::Settings;
    for (int shape = 0; shape <= Settings::Range(Settings::CrosshairShape).maximum; ++shape) {
        Settings::Set(Settings::CrosshairShape, shape);
        Settings::Set(Settings::CrosshairColour, 3);  // green
        crosshair->color = engine::Color::White();  // the kit's word for off a target
        const Picture off = Take();
        crosshair->color = engine::Color::Red();
        const Picture on = Take();
        int changedCorners = 0;
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f}) {
                // The middle of the corner's two-unit band, a unit in from its outer edge.
                const float x = mx + sx * corner - sx - 0.5f, y = my + sy * corner - sy - 0.5f;
                const Rgb before = off.CanvasMean(x, y, 1, 1);
                const Rgb after = on.CanvasMean(x, y, 1, 1);
                EXPECT_GT(Distance(before, Bytes(engine::Color::Red())), 150) << "shape " << shape << ": a corner drawn off target";
                if (Distance(after, Bytes(engine::Color::Red())) < 60) ++changedCorners;
            }
        EXPECT_EQ(changedCorners, 4) << "shape " << shape << ": the frame does not close on a target";
        // The mark's middle in both: the player's green off, red on.
        const Rgb middleOff = off.CanvasMean(mx - 1, my - 1, 2, 2), middleOn = on.CanvasMean(mx - 1, my - 1, 2, 2);
        EXPECT_LT(Distance(middleOff, Rgb{51, 255, 76.5}), 40) << "shape " << shape;
        EXPECT_LT(Distance(middleOn, Bytes(engine::Color::Red())), 40) << "shape " << shape;
    }
}

TEST_F(PictureTest, AZombieInFrontOfTheCameraIsDrawnWhereItStands) {
    StartLevel(2);
    if (IsSkipped()) return;
    Do("wait 4");  // the wave walks up
    Do("aim Torso");
    Do("frames 1");
    // Just right of and below the crosshair's arms, on the torso the camera looks at.
    const Picture with = Take();
    const Rgb torso = with.CanvasMean(645, 366, 6, 6);
    for (engine::SceneObject* o : engine::Engine::Objects())
        if (o->GetComponent<kit::AI>()) o->SetActive(false);
    const Picture without = Take();
    const Rgb behind = without.CanvasMean(645, 366, 6, 6);
    EXPECT_GT(Distance(torso, behind), 30);  // (its shirt's colour is its own: LookPictureTest checks the figures)
}

// At night the player's torch lights what it points at: below the crosshair, where its cone meets the floor,
// the picture is brighter with the torch on than with it off (the lamps alone light the place then).
TEST_F(PictureTest, AtNightTheTorchLightsWhatTheViewLooksAt) {
    StartLevel(16);  // the Food Court, at night
    if (IsSkipped()) return;
    Do("wait 1");
    using platform::Settings;
    auto brightness = [](Rgb c) { return c.r + c.g + c.b; };
    Settings::Set(Settings::Torch, 1);
    const double on = brightness(Take().CanvasMean(560, 420, 160, 120));
    Settings::Set(Settings::Torch, 0);
    const double off = brightness(Take().CanvasMean(560, 420, 160, 120));
    EXPECT_GT(off, 5) << "the lamps light the place";
    EXPECT_GT(on - off, 80) << "the torch adds its light";  // about 160 of 450
}

// At half the render scale the world is drawn at half size and stretched, each of its pixels filling a square
// of two by two, while the widgets keep the full size: a HUD text's edges are finer than those squares.
TEST_F(PictureTest, AtHalfRenderScaleTheWorldIsStretchedAndTheTextsStaySharp) {
    StartLevel(2);
    if (IsSkipped()) return;
    Do("wait 1");
    present::ViewCollector collector;
    present::DrawView view;
    collector.Collect(view, app::ViewOptions(platform::Input::Current()));
    const present::DrawWidget* text = nullptr;
    for (const present::DrawWidget& w : view.widgets)
        if (w.kind == present::WidgetKind::Text && w.text.size() >= 4 && w.fontSize >= 24) text = &w;
    ASSERT_NE(text, nullptr);
    // Neighbours of a 2 x 2 square that differ, in a rectangle of the picture (1280 x 720: canvas units).
    auto split = [](const Picture& p, int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0 & ~1; y < y0 + h; y += 2)
            for (int x = x0 & ~1; x < x0 + w; x += 2)
                n += Distance(p.At(x, y), p.At(x + 1, y)) > 0 || Distance(p.At(x, y), p.At(x, y + 1)) > 0;
        return n;
    };
    using platform::Settings;
    const int tx = static_cast<int>(text->rect.x), ty = static_cast<int>(text->rect.y);
    const int tw = static_cast<int>(text->rect.width), th = static_cast<int>(text->rect.height);
    Settings::Set(Settings::RenderScale, 100);
    const Picture full = Take();
    Settings::Set(Settings::RenderScale, 50);
    const Picture half = Take();
    EXPECT_GT(split(full, 100, 200, 300, 200), 1000) << "the ground's detail at full scale";
    EXPECT_EQ(split(half, 100, 200, 300, 200), 0) << "the world's pixels are not doubled";
    EXPECT_GT(split(half, tx, ty, tw, th), 20) << "the text " << text->text << " is stretched with the world";
}

TEST_F(PictureTest, ADrumsBlastIsAFireballInFrontOfItThatFades) {
    StartLevel(2);
    if (IsSkipped()) return;
    Do("wait 1");
    kit::ExplosiveDrum* drum = engine::Engine::FindFirst<kit::ExplosiveDrum>();
    engine::SceneObject* eye = engine::Engine::FindFirst<kit::PlayerController>()->Camera();
    ASSERT_NE(drum, nullptr);
    ASSERT_NE(eye, nullptr);
    // The drum a few steps ahead of the camera, at the height of its eyes.
    drum->sceneObject()->SetPosition(eye->GetPosition() + eye->Forward() * 7.0f);
    frontend::Renderer renderer;
    present::ViewCollector collector;
    present::DrawView view;
    auto picture = [&] {
        collector.Collect(view, app::ViewOptions(platform::Input::Current()));
        renderer.Draw(view, context_->width(), context_->height());
        glFinish();
        return Picture(context_->width(), context_->height(), context_->ReadPixels());
    };
    const Rgb before = picture().CanvasMean(580, 270, 40, 40);  // just above the drum: sky
    drum->Detonate();
    Do("frames 6");
    const Rgb fire = picture().CanvasMean(580, 270, 40, 40);
    EXPECT_EQ(view.blasts.size(), 1u);
    EXPECT_GT(fire.r, before.r + 60);  // orange where the sky was
    EXPECT_GT(fire.r, fire.b + 80);
    Do("wait 1.5");
    const Rgb after = picture().CanvasMean(580, 270, 40, 40);
    EXPECT_TRUE(view.blasts.empty());
    EXPECT_LT(Distance(after, before), 30);
}

TEST_F(PictureTest, TheLevelFailedDialogShowsItsReasonsPictureAndNoBlankWhiteBlock) {
    struct Case {
        int level;
        int reason;
    };
    for (const Case c : {Case{2, 0}, Case{3, 1}}) {
        SCOPED_TRACE("reason " + std::to_string(c.reason));
        StartLevel(c.level);
        if (IsSkipped()) return;
        Do("call GameManager.GameLoose " + std::to_string(c.reason));
        Do("wait 4");
        ASSERT_TRUE(engine::Engine::Find("LevelFailed")->activeInTree());
        const Picture picture = Take();
        EXPECT_FALSE(picture.HasWhiteBlock(12));
        // The reason's picture stands out from the strip it sits on.
        engine::Image* logo = engine::Engine::Find("GameOverLogo")->GetComponent<engine::Image>();
        const engine::CanvasRect r = logo->rect;
        const Rgb strip = picture.CanvasMean(r.x + r.width + 4, r.y + 4, 6, 6);
        double apart = 0;
        for (float y = 0.1f; y < 0.9f; y += 0.1f)
            for (float x = 0.1f; x < 0.9f; x += 0.1f)
                apart = std::max(apart, Distance(picture.CanvasMean(r.x + x * r.width, r.y + y * r.height, 4, 4), strip));
        EXPECT_GT(apart, 120);
        // A picture without a drawing is left out, with an error line, never drawn as a blank block.
        logo->sprite = "no_such_picture";
        logo->color = engine::Color::White();
        const Picture without = Take();
        EXPECT_FALSE(without.HasWhiteBlock(12));
        EXPECT_LT(Distance(without.CanvasMean(r.x + r.width / 2, r.y + r.height / 2, 8, 8), strip), 12);
        EXPECT_NE(out_.str().find("log error no drawing for the picture \"no_such_picture\""), std::string::npos);
    }
}

}  // namespace
