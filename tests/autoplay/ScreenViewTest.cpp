// The bot's eyes and finger: what a player would see of a frame, and a tap
// that goes to what is drawn on top.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "autoplay/Finger.h"
#include "autoplay/ScreenView.h"
#include "content/Builders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "support/CombatArena.h"

namespace {

using autoplay::Finger;
using autoplay::Screen;
using autoplay::ScreenView;

bool Heads(const engine::Shape& s) { return s.kind == engine::Shape::Kind::Sphere; }

Screen Look() {
    Screen screen;
    ScreenView::Look(screen, {Heads});
    return screen;
}

TEST(ScreenView, SeesAHeadInFrontOfTheEyeAndNotOneBehindItOrBehindCover) {
    arena::Floor();
    kit::PlayerController* player = arena::Player({0, 1, 0});
    arena::Zombie({0.0f, 0, 10});   // straight ahead
    arena::Zombie({0.0f, 0, -10});  // behind the player
    arena::Zombie({8.0f, 0, 10});   // ahead to the right, behind a wall
    arena::Crate("Wall", {6.5f, 1.5f, 8}, {0.5f, 3, 6});
    engine::Engine::RunFrames(1);
    Screen screen = Look();
    ASSERT_TRUE(screen.camera);
    ASSERT_EQ(screen.shapes.size(), 1u) << "only the head straight ahead is in sight";
    const autoplay::SeenShape& head = screen.shapes[0];
    EXPECT_NEAR(head.x, engine::kCanvasWidth / 2, 1.0f);
    EXPECT_LT(head.y, engine::kCanvasHeight / 2) << "a little above the eye line: drawn above the middle";
    EXPECT_NEAR(head.distance, 10.0f, 0.2f);

    // Turned to the right, the one behind cover is still hidden and the first one leaves the view.
    player->LookAt({30, 1.6f, 10});
    EXPECT_TRUE(Look().shapes.empty());
}

// The second glance sees each noticed shape as placed (its distance, its
// height against the eye) and decides which are looked for past cover; the
// others never reach the screen, even in plain view.
TEST(ScreenView, KeepsOnlyWhatTheSecondGlanceChoosesOfWhatItNotices) {
    arena::Floor();
    arena::Player({0, 1, 0});
    arena::Zombie({0.5f, 0, 5});  // near, in plain view
    arena::Zombie({-1.0f, 0, 12});  // far, in plain view
    engine::Engine::RunFrames(1);
    static std::vector<float> offered;
    offered.clear();
    Screen screen;
    ScreenView::Look(screen, {Heads, [](const autoplay::SeenShape& s) {
                                  offered.push_back(s.distance);
                                  return s.distance < 8;
                              }});
    ASSERT_EQ(offered.size(), 2u) << "both heads are noticed and placed";
    ASSERT_EQ(screen.shapes.size(), 1u);
    EXPECT_NEAR(screen.shapes[0].distance, 5.0f, 0.3f) << "only the near one is kept";
    EXPECT_GT(screen.shapes[0].height, 0.0f) << "a standing head is above the eye";
    EXPECT_EQ(Look().shapes.size(), 2u) << "without a second glance both are there";
}

// A look reuses what it worked out of the scene's make-up the time before;
// each change here, of a value or of the make-up, must show at the next look.
TEST(ScreenView, EachLookShowsTheScreenAsItIsNowWhateverChangedSinceTheLastOne) {
    engine::Text* score = nullptr;
    engine::SceneObject* menu = nullptr;
    {
        engine::BuildScope scope;
        menu = content::Panel("Menu", nullptr, engine::Color(0, 0, 0, 0.5f), "MENU");
        score = content::Label("Score", nullptr, {10, 10, 100, 40}, "0");
    }
    engine::Engine::RunFrames(1);
    engine::SceneObject* faded = content::Object("Faded");
    faded->AddComponent<engine::CanvasGroup>()->alpha = 0;
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> shown, hidden;
    };
    const std::vector<Step> steps = {
        {"as built", [] {}, {"MENU", "0"}, {}},
        {"a caption's value", [&] { score->text = "10"; }, {"10"}, {"0"}},
        {"a text added to a drawn object",
         [&] {
             auto* more = menu->AddComponent<engine::Text>();
             more->text = "MORE";
             more->rect = {0, 200, 100, 40};
         },
         {"MORE", "MENU", "10"}, {}},
        {"moved under a group faded out", [&] { score->sceneObject()->SetParent(faded); }, {"MENU"}, {"10"}},
        {"the group shown again", [&] { faded->GetComponent<engine::CanvasGroup>()->alpha = 1; }, {"10"}, {}},
        {"a text switched off", [&] { score->SetEnabled(false); }, {"MENU"}, {"10"}},
        {"an object destroyed",
         [&] {
             engine::Engine::Destroy(menu);
             engine::Engine::RunFrames(1);
         },
         {}, {"MENU", "MORE"}},
        {"an object made", [] { content::Label("Late", nullptr, {10, 300, 100, 40}, "LATE"); }, {"LATE"}, {}},
    };
    for (const Step& step : steps) {
        step.change();
        const Screen screen = Look();
        for (const std::string& text : step.shown) EXPECT_TRUE(screen.Shows(text)) << step.what << ": " << text;
        for (const std::string& text : step.hidden) EXPECT_FALSE(screen.Shows(text)) << step.what << ": " << text;
    }
}

TEST(Finger, ATapGoesToWhatIsDrawnOnTopThere) {
    static int presses;
    presses = 0;
    engine::Operations::BindStatic<void>("Test.Press", std::function<void()>([] { ++presses; }));
    engine::SceneObject* dialog = nullptr;
    engine::SceneObject* overlay = nullptr;
    {
        // Made first, but it survives scene loads: drawn over the scene, as an ad is.
        engine::BuildScope scope;
        overlay = content::Panel("Overlay", nullptr, engine::Color(0, 0, 0, 0.5f), "ADVERTISEMENT");
        engine::Engine::KeepAcrossScenes(overlay);
        overlay->SetActive(false);
    }
    {
        engine::BuildScope scope;
        engine::Button* button = content::PushButton("Button", nullptr, {100, 100, 200, 80}, "Test.Press", {}, "GO");
        content::Picture("Lock", button->sceneObject(), {260, 150, 40, 30}, "lock");
        dialog = content::Panel("Dialog", nullptr, engine::Color(0, 0, 0, 0.8f), "A DIALOG");
    }
    engine::Engine::RunFrames(1);
    EXPECT_EQ(Finger::Tap(Look(), 150, 120), Finger::Result::Covered) << "the dialog's backdrop takes the tap";
    EXPECT_EQ(presses, 0);

    dialog->SetActive(false);
    EXPECT_EQ(Finger::Tap(Look(), 150, 120), Finger::Result::Pressed);
    EXPECT_EQ(Finger::Tap(Look(), 280, 160), Finger::Result::Pressed) << "a picture on a button is part of it";
    EXPECT_EQ(Finger::Tap(Look(), 600, 600), Finger::Result::Nothing);
    EXPECT_EQ(presses, 2);
    overlay->SetActive(true);
    EXPECT_EQ(Finger::Tap(Look(), 150, 120), Finger::Result::Covered) << "the overlay is on top of the scene";
    overlay->SetActive(false);
    {
        // A banner over the button's middle: the finger finds the part that shows.
        engine::BuildScope scope;
        content::Picture("Banner", nullptr, {120, 90, 140, 70}, "banner");
    }
    engine::Engine::RunFrames(1);
    Screen bannered = Look();
    EXPECT_EQ(Finger::Tap(bannered, 200, 140), Finger::Result::Covered);
    EXPECT_EQ(Finger::TapOn(bannered, *bannered.Button("GO")), Finger::Result::Pressed);
    EXPECT_EQ(presses, 3);
    engine::Engine::Find("Banner")->SetActive(false);

    engine::Engine::Find("Button")->GetComponent<engine::Button>()->interactable = false;
    Screen greyed = Look();
    ASSERT_NE(greyed.Button("GO"), nullptr);
    EXPECT_FALSE(greyed.Button("GO")->interactable) << "a greyed button looks greyed";
    EXPECT_EQ(Finger::TapOn(greyed, *greyed.Button("GO")), Finger::Result::Greyed);
    EXPECT_EQ(presses, 3);
}

}  // namespace
