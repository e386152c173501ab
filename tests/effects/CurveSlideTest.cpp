// The curve slides: shifted at set-up, blended back frame by frame, removed
// when progress reaches 1; UI slides count real time.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/curveMove.h"
#include "effects/offcurve.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"

using engine::Curve;
using engine::Engine;
using engine::SceneObject;
using engine::Vec3;

namespace {

// 1/64 s and a speed of 4 make progress exact in floats: 16 frames to 1.
constexpr double kStep = 1.0 / 64;
constexpr float kSpeed = 4;
// One frame adds kStep * kSpeed = 1/16 of progress, so changing either constant means changing
// this count too.
constexpr int kFramesToEnd = 16;
const Vec3 kRest{10, 2, -3};
// Build never hands this to the slide. It is the shift the tests expect a slide to apply by
// itself, in the object's own axes.
const Vec3 kShift{-200, 0, 0};

// For a Move the curve gives the share of the remaining distance to cover in a frame; for an Off
// it gives the share to keep. A constant 1 thus brings a Move home and leaves an Off out.
enum class Kind { Move, Off };

// The slide goes away before its object does, so it has its own Ref, which tests false once the
// component is removed.
struct Slid {
    engine::Ref<SceneObject> object;
    engine::Ref<CurveSlide> slide;
};

struct SlideCase {
    Kind kind = Kind::Move;
    Curve curve = Curve::EaseInOut(0, 0, 1, 1);
    float speed = kSpeed;
    bool quick = true;
    bool ui = false;  // a panel with a backdrop image, not a 3D object
    engine::Quat rotation{};
};

// Places the object at rest before adding the slide, and fills in the slide's fields while the
// BuildScope is still open; the scope closes only on return.
Slid Build(const SlideCase& slide) {
    engine::BuildScope scope;
    SceneObject* o = Engine::CreateObject("Slid");
    o->position = kRest;
    o->rotation = slide.rotation;
    // The component chosen here decides the clock: with an Image the slide counts real time, with
    // a Shape it follows the time scale.
    if (slide.ui)
        o->AddComponent<engine::Image>()->rect = {0, 0, 100, 100};
    else
        o->AddComponent<engine::Shape>();
    // Both branches are cast to the shared base because the conditional needs one type, and
    // neither class converts to the other.
    CurveSlide* s = slide.kind == Kind::Move ? static_cast<CurveSlide*>(o->AddComponent<curveMove>())
                                            : static_cast<CurveSlide*>(o->AddComponent<offcurve>());
    s->curve = slide.curve;
    s->speed = slide.speed;
    s->QuickSlideOnEnable = slide.quick;
    return {o, s};
}

void ExpectAt(const SceneObject* o, Vec3 at, const std::string& why, float tolerance = 1e-3f) {
    const Vec3 p = o->GetPosition();
    EXPECT_NEAR(p.x, at.x, tolerance) << why;
    EXPECT_NEAR(p.y, at.y, tolerance) << why;
    EXPECT_NEAR(p.z, at.z, tolerance) << why;
}

// The frame at whose end the slide was gone; -1 when it lasted `limit` frames.
int FramesUntilRemoved(const Slid& s, int limit) {
    // Counting starts at this call, not at Build, so a caller that has already stepped must
    // subtract those frames. Each step also advances every other slide alive in the test.
    for (int frame = 1; frame <= limit; ++frame) {
        Engine::Step();
        if (!s.slide) return frame;
    }
    return -1;
}

class CurveSlideTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::SetFixedStep(kStep); }
};

}  // namespace

TEST_F(CurveSlideTest, ConstantCurvesPlaceTheObjectOnItsFirstFrameAndEndAfterOneOverSpeed) {
    struct Row {
        const char* name;
        Kind kind;
        float constant;
        bool backAtRest;  // after the first frame; else still shifted
    };
    // The last four rows check clamping. Unclamped, covering 7 times the distance would throw a
    // Move from 200 left of rest to 1200 right of it, and keeping -3 times would put an Off 600 to
    // the right.
    const Row rows[] = {
        {"cover all at once", Kind::Move, 1, true},
        {"keep nothing", Kind::Off, 0, true},
        {"cover nothing", Kind::Move, 0, false},
        {"keep everything", Kind::Off, 1, false},
        {"above 1 covers all", Kind::Move, 7, true},
        {"below 0 covers nothing", Kind::Move, -3, false},
        {"below 0 keeps nothing", Kind::Off, -3, true},
        {"above 1 keeps everything", Kind::Off, 7, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Slid s = Build({.kind = row.kind, .curve = Curve::Constant(row.constant)});
        Engine::Step();
        ExpectAt(s.object.Get(), row.backAtRest ? kRest : kRest + kShift, "after the first frame");
        // One frame has already run above, which leaves 15 of the 16.
        EXPECT_EQ(FramesUntilRemoved(s, 100), kFramesToEnd - 1) << "removed at the end of frame 16";
        // Removal does not snap the object to rest: a slide that covered nothing leaves it 200
        // units away.
        ExpectAt(s.object.Get(), row.backAtRest ? kRest : kRest + kShift, "the object stays where it is");
        Engine::Destroy(s.object.Get());
        Engine::Step();
    }
}

TEST_F(CurveSlideTest, TheApproachIsGeometricOnTheCurrentPosition) {
    // Cover half of what is left, or keep a quarter of it, every frame.
    Slid cover = Build({.kind = Kind::Move, .curve = Curve::Constant(0.5f)});
    Slid keep = Build({.kind = Kind::Off, .curve = Curve::Constant(0.25f)});
    // Cover leaves 100, 50, 25 and 12.5 units, keep leaves 50, 12.5, 3.125 and about 0.78. A blend
    // from a fixed start would stay at 100 and 50. Four frames end well before either slide is
    // removed.
    for (int frame = 1; frame <= 4; ++frame) {
        Engine::Step();
        ExpectAt(cover.object.Get(), kRest + kShift * std::pow(0.5f, static_cast<float>(frame)), "cover");
        ExpectAt(keep.object.Get(), kRest + kShift * std::pow(0.25f, static_cast<float>(frame)), "keep");
    }
}

TEST_F(CurveSlideTest, TheShiftFollowsTheObjectsRotationAndCanBeSwitchedOff) {
    const engine::Quat quarter = engine::Quat::Euler(0, 90, 0);
    Slid turned = Build({.curve = Curve::Constant(0), .rotation = quarter});
    Engine::Step();
    // The constant 0 holds the object at its shifted place, where the quarter turn about y has
    // laid the 200 units along z instead of x.
    ExpectAt(turned.object.Get(), kRest + quarter.Rotate(kShift), "along its own axes");

    // Without the shift the distance to rest is 0, and any share of 0 keeps the object in place
    // whatever the curve says.
    Slid still = Build({.kind = Kind::Off, .quick = false});
    for (int frame = 1; frame <= kFramesToEnd; ++frame) {
        Engine::Step();
        ExpectAt(still.object.Get(), kRest, "no shift, nothing to see");
    }
    EXPECT_FALSE(still.slide) << "and it still ends";
}

TEST_F(CurveSlideTest, WithoutSpeedItNeverEnds) {
    Slid s = Build({.speed = 0});
    EXPECT_EQ(FramesUntilRemoved(s, 600), -1);
    // The slide may be dereferenced here because the -1 above means it outlasted all 600 frames.
    EXPECT_EQ(s.slide->GetIncrementStep(), 0);
}

TEST_F(CurveSlideTest, AtTimeScaleZeroAUiSlideRunsOnWhileASceneSlideHoldsItsProgress) {
    // The curve starts at a factor of 0.5, so even frozen progress pulls a scene object in.
    const Curve half = Curve::Linear(0, 0.5f, 1, 1);
    Slid panel = Build({.curve = Curve::EaseInOut(0, 0, 1, 1), .ui = true});
    Slid prop = Build({.curve = half});
    Slid frozen = Build({.curve = Curve::EaseInOut(0, 0, 1, 1)});
    EXPECT_TRUE(panel.slide->CountsRealTime());
    EXPECT_FALSE(prop.slide->CountsRealTime());
    // Set after all three slides are built, and global, so the same frames drive the panel and
    // hold the other two.
    engine::Time::SetTimeScale(0);

    EXPECT_EQ(FramesUntilRemoved(panel, 100), kFramesToEnd) << "real time: gone after the frame of its last step";
    ExpectAt(panel.object.Get(), kRest, "the dialog came in");

    EXPECT_TRUE(prop.slide) << "progress held: the scene slide stays";
    EXPECT_EQ(prop.slide->GetIncrementStep(), 0);
    // After 16 halvings about 0.003 of the 200 units is left; the tolerance is one halving less,
    // about 0.006.
    ExpectAt(prop.object.Get(), kRest, "the frozen factor halves the distance every frame", 200 * std::pow(0.5f, 15));
    ExpectAt(frozen.object.Get(), kRest + kShift, "a factor of 0 at frozen progress leaves it out");

    engine::Time::SetTimeScale(1);
    // A full 16 frames again, since the frames at scale 0 added nothing to its progress.
    EXPECT_EQ(FramesUntilRemoved(prop, 100), kFramesToEnd);
}

TEST_F(CurveSlideTest, AMoveReEnabledMidSlideKeepsItsRestingPlace) {
    Slid s = Build({.kind = Kind::Move, .ui = true});
    engine::Engine::RunFrames(5);
    const Vec3 halfWay = s.object->GetPosition();
    // These two guards keep the object clear of both ends; otherwise the checks below could not
    // tell a kept resting place from a newly taken one.
    ASSERT_GT(Vec3::Distance(halfWay, kRest), 1.0f);
    ASSERT_GT(Vec3::Distance(halfWay, kRest + kShift), 1.0f);

    s.object->SetActive(false);
    s.object->SetActive(true);
    // Taking the current position as the target would move the resting place towards the shifted
    // side with each re-enabling.
    EXPECT_EQ(s.slide->GetTargetToReach(), kRest) << "not the half-way position";
    // No step has run since SetActive, so a Move shifts while it is being enabled, unlike an Off,
    // which waits for its first frame.
    ExpectAt(s.object.Get(), kRest + kShift, "shifted again from its resting place");
    EXPECT_EQ(FramesUntilRemoved(s, 100), kFramesToEnd - 5) << "progress goes on from where it was";
    ExpectAt(s.object.Get(), kRest, "and it comes to rest where it was built", 0.05f);
}

TEST_F(CurveSlideTest, OffcurveSetsUpOnceBeforeItsFirstFrame) {
    // Keeping everything freezes the object wherever set-up puts it, so its position shows how
    // many shifts were applied.
    Slid s = Build({.kind = Kind::Off, .curve = Curve::Constant(1)});
    ExpectAt(s.object.Get(), kRest, "nothing before its first frame");
    Engine::Step();
    ExpectAt(s.object.Get(), kRest + kShift, "shifted");
    s.object->SetActive(false);
    s.object->SetActive(true);
    Engine::Step();
    // A second shift would put x at -390 instead of -190.
    ExpectAt(s.object.Get(), kRest + kShift, "enabling again shifts nothing more");
}

TEST(WidgetOnScreen, AWidgetIsDrawnWhereItsUiObjectsPutIt) {
    engine::BuildScope scope;
    SceneObject* dialog = Engine::CreateObject("Dialog");
    dialog->position = {-200, 50, 0};
    SceneObject* label = Engine::CreateObject("Label", dialog);
    label->position = {10, 0, 0};
    auto* text = label->AddComponent<engine::Text>();
    text->rect = {100, 100, 50, 20};
    // The positions of label and dialog add up to (-190, 50). The x sum is added, 100 - 190 = -90,
    // while y is subtracted, 100 - 50 = 50, because canvas y grows downwards. The size is
    // untouched.
    EXPECT_EQ(text->ScreenRect(), (engine::CanvasRect{-90, 50, 50, 20})) << "x right, y up";

    SceneObject* body = Engine::CreateObject("Body");
    // The Shape makes this a scene object, whose position must not reach the widgets below it;
    // otherwise the stick would be drawn at (90, 469).
    body->AddComponent<engine::Shape>();
    body->position = {30, 1, 40};
    SceneObject* controls = Engine::CreateObject("Controls", body);
    auto* stick = controls->AddComponent<engine::Image>();
    stick->rect = {60, 470, 200, 200};
    EXPECT_EQ(stick->ScreenRect(), stick->rect) << "controls do not walk with the character";

    // The zombie mode's HUD root is placed in the level at the mode's marker.
    SceneObject* mode = Engine::CreateObject("Mode2");
    // The HudLayer keeps the marker's position out of the sum; without it the minimap would land
    // at (1160, 89).
    mode->AddComponent<engine::HudLayer>();
    mode->position = {100, 1, -10};
    auto* minimap = Engine::CreateObject("Minimap", mode)->AddComponent<engine::Image>();
    minimap->rect = {1060, 90, 200, 200};
    EXPECT_EQ(minimap->ScreenRect(), minimap->rect) << "the HUD stays pinned to the screen";
}
