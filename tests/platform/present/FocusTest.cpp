// The pad's focus in the menus: it rests on the top layer's default button or
// the first button in reading order, moves to the nearest button the way it is
// nudged, A presses it, only the top layer's buttons (never the HUD's) take it,
// and nothing happens while the pad is not in hand.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"
#include "platform/present/Focus.h"

namespace {

using engine::Engine;
using present::Focus;

std::string pressedLog;

engine::Button* MakeButton(const std::string& name, engine::CanvasRect rect, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = Engine::CreateObject(name, parent);
    auto* b = o->AddComponent<engine::Button>();
    b->rect = rect;
    b->operation = "FocusTest.Press";
    b->arguments = {engine::OpValue(name)};
    return b;
}

class FocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        pressedLog.clear();
        engine::Operations::Register("FocusTest.Press", [](const std::vector<engine::OpValue>& args) {
            std::string name;
            if (!args.empty() && engine::ConvertOpValue(args[0], name)) pressedLog += name + ";";
            return engine::OpResult::Ok();
        });
        platform::Input::Edit().padInHand = true;
    }
    // One step with these nudges (and A).
    static void Step(int x, int y, bool confirm = false) {
        platform::InputFrame& in = platform::Input::Edit();
        in.focusX = x;
        in.focusY = y;
        in.confirm = confirm;
        Focus::Step(in);
        platform::Input::EndFrame();
    }
    static std::string FocusedName() {
        engine::Button* b = Focus::Shown();
        return b ? b->sceneObject()->name : "none";
    }
};

TEST_F(FocusTest, TheDPadMovesToTheNearestButtonThatWayAndAPressesIt) {
    // A menu: a column of three, and one beside the middle.
    MakeButton("Top", {500, 100, 200, 60});
    MakeButton("Middle", {500, 300, 200, 60});
    MakeButton("Bottom", {500, 500, 200, 60});
    MakeButton("Beside", {800, 320, 200, 60});
    struct Move {
        int x, y;
        const char* then;
    };
    const Move moves[] = {
        {0, 0, "Top"},       // the first the scene made
        {0, -1, "Top"},      // nothing above: it stays
        {0, 1, "Middle"},    {1, 0, "Beside"},  {1, 0, "Beside"},  // nothing further right
        {0, 1, "Bottom"},    // down from beside: the nearest below
        {-1, 0, "Bottom"},   {0, -1, "Middle"}, {1, 1, "Bottom"},  // a diagonal goes down
    };
    for (const Move& m : moves) {
        Step(m.x, m.y);
        EXPECT_EQ(FocusedName(), m.then) << "after " << m.x << "," << m.y;
    }
    EXPECT_EQ(pressedLog, "");
    platform::InputFrame& in = platform::Input::Edit();
    in.confirm = true;
    Focus::Step(in);
    EXPECT_EQ(pressedLog, "Bottom;");
    EXPECT_FALSE(in.confirm) << "A is used up: the layer's default button is not pressed too";
}

TEST_F(FocusTest, OnlyTheTopLayersButtonsTakeItFromItsDefaultButtonAndNeverTheHuds) {
    engine::SceneObject* hud = Engine::CreateObject("HUD");
    hud->AddComponent<engine::HudLayer>();
    MakeButton("Pause", {1200, 12, 64, 64}, hud);
    MakeButton("Play", {500, 300, 200, 60});
    Step(0, 0);
    EXPECT_EQ(FocusedName(), "Play");
    Step(1, 0);
    Step(0, -1);
    EXPECT_EQ(FocusedName(), "Play") << "the HUD's pause button took the focus";

    engine::SceneObject* dialog = Engine::CreateObject("Dialog");
    auto* layer = dialog->AddComponent<engine::ModalLayer>();
    layer->kind = engine::ModalLayer::Kind::Dialog;
    MakeButton("No", {400, 440, 180, 64}, dialog);
    engine::Button* yes = MakeButton("Yes", {700, 440, 180, 64}, dialog);
    layer->defaultButton = yes;
    dialog->SetActive(false);
    dialog->SetActive(true);  // shown now, over the menu
    Step(0, 0);
    EXPECT_EQ(FocusedName(), "Yes");
    Step(0, -1);  // up toward the menu's Play: not there for the pad
    EXPECT_EQ(FocusedName(), "Yes");
    Step(-1, 0);
    EXPECT_EQ(FocusedName(), "No");
    dialog->SetActive(false);
    Step(0, 0);
    EXPECT_EQ(FocusedName(), "Play");
}

TEST_F(FocusTest, WithThePadPutDownNothingIsShownMovedOrPressed) {
    MakeButton("Top", {500, 100, 200, 60});
    MakeButton("Bottom", {500, 500, 200, 60});
    Step(0, 1);
    EXPECT_EQ(FocusedName(), "Bottom");
    platform::Input::Edit().padInHand = false;  // the mouse moved
    EXPECT_EQ(FocusedName(), "none");
    platform::InputFrame& in = platform::Input::Edit();
    in.focusY = -1;
    in.confirm = true;  // Enter: for the layer's default button, as without a pad
    Focus::Step(in);
    EXPECT_EQ(pressedLog, "");
    EXPECT_TRUE(in.confirm);
    platform::Input::EndFrame();
    platform::Input::Edit().padInHand = true;  // picked up again: where it was
    EXPECT_EQ(FocusedName(), "Bottom");
}

}  // namespace
