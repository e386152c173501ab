// Buttons under the pointer: a press needs the button down and up over the
// same button; what is drawn on top takes the pointer; canvas groups that are
// not interactable or let rays through behave as such.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Widgets.h"
#include "platform/present/UiPointer.h"

namespace {

using engine::Engine;
using present::UiPointer;

std::string pressedLog;  // which buttons were pressed, in order

engine::Button* MakeButton(const std::string& name, engine::CanvasRect rect, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = Engine::CreateObject(name, parent);
    auto* b = o->AddComponent<engine::Button>();
    b->rect = rect;
    b->operation = "PointerTest.Press";
    b->arguments = {engine::OpValue(name)};
    return b;
}

class UiPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pressedLog.clear();
        engine::Operations::Register("PointerTest.Press", [](const std::vector<engine::OpValue>& args) {
            std::string name;
            if (!args.empty() && engine::ConvertOpValue(args[0], name)) pressedLog += name + ";";
            return engine::OpResult::Ok();
        });
    }
    static void Click(float x, float y) {
        platform::PointerState p{true, x, y, true, true, false};
        UiPointer::Step(p);
        p.down = p.pressed = false;
        p.released = true;
        UiPointer::Step(p);
    }
};

TEST_F(UiPointerTest, PressNeedsDownAndUpOverTheSameButton) {
    MakeButton("A", {100, 100, 200, 60});
    MakeButton("B", {100, 300, 200, 60});

    Click(150, 120);
    EXPECT_EQ(pressedLog, "A;");

    // Down on A, dragged off and let go over B: nothing.
    UiPointer::Step({true, 150, 120, true, true, false});
    EXPECT_EQ(UiPointer::Held(), Engine::Find("A")->GetComponent<engine::Button>());
    UiPointer::Step({true, 150, 320, false, false, true});
    EXPECT_EQ(pressedLog, "A;");

    // Hover without a press presses nothing; the right and bottom edges are outside.
    UiPointer::Step({true, 299.9f, 359.9f, false, false, false});
    EXPECT_EQ(UiPointer::Hovered(), Engine::Find("B")->GetComponent<engine::Button>());
    Click(300, 120);
    Click(150, 160);
    EXPECT_EQ(pressedLog, "A;");
}

// A click pressed and let go before the step that reads it (both edges in one frame, the button up
// again) presses the button once.
TEST_F(UiPointerTest, AClickLetGoBeforeTheStepStillPresses) {
    MakeButton("A", {100, 100, 200, 60});
    UiPointer::Step({true, 150, 120, false, true, true});
    EXPECT_EQ(pressedLog, "A;");
    EXPECT_EQ(UiPointer::Held(), nullptr);
    UiPointer::Step({true, 150, 120, false, false, false});
    EXPECT_EQ(pressedLog, "A;");
}

// A widget is hit where it is drawn: its rectangle moved by its object's place (a slide).
TEST_F(UiPointerTest, AMovedDialogIsHitWhereItIsDrawn) {
    engine::SceneObject* dialog = Engine::CreateObject("Dialog");
    MakeButton("Ok", {500, 300, 200, 60}, dialog);
    dialog->position = {-400, 100, 0};  // 400 to the left, 100 up
    Click(150, 220);
    EXPECT_EQ(pressedLog, "Ok;");
    Click(550, 320);
    EXPECT_EQ(pressedLog, "Ok;") << "nothing where it will rest";
}

TEST_F(UiPointerTest, TheWidgetOnTopTakesThePointer) {
    MakeButton("Hud", {0, 0, 200, 200});
    engine::SceneObject* dialog = Engine::CreateObject("Dialog");
    auto* backdrop = dialog->AddComponent<engine::Image>();
    backdrop->rect = {0, 0, 1280, 720};
    backdrop->color = {0, 0, 0, 0.7f};
    MakeButton("Ok", {500, 300, 200, 60}, dialog);

    Click(50, 50);  // under the backdrop
    Click(550, 320);
    EXPECT_EQ(pressedLog, "Ok;");

    // A backdrop that cannot be seen does not catch clicks; a hidden dialog none at all.
    backdrop->color.a = 0;
    Click(50, 50);
    dialog->SetActive(false);
    Click(550, 320);
    EXPECT_EQ(pressedLog, "Ok;Hud;");
}

TEST_F(UiPointerTest, CanvasGroupsAndTheButtonsOwnSwitch) {
    engine::SceneObject* panel = Engine::CreateObject("Panel");
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    engine::Button* inGroup = MakeButton("InGroup", {0, 0, 100, 100}, panel);
    engine::Button* off = MakeButton("Off", {200, 0, 100, 100});
    off->interactable = false;

    group->interactable = false;
    Click(50, 50);
    Click(250, 50);
    EXPECT_EQ(pressedLog, "");
    EXPECT_EQ(UiPointer::Hovered(), nullptr);

    group->interactable = true;
    Click(50, 50);
    EXPECT_EQ(pressedLog, "InGroup;");

    // A group that lets rays through hands the click to what lies under it.
    MakeButton("Below", {0, 200, 100, 100});
    engine::SceneObject* over = Engine::CreateObject("Over");
    over->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    over->AddComponent<engine::Image>()->rect = {0, 200, 100, 100};
    Click(50, 250);
    EXPECT_EQ(pressedLog, "InGroup;Below;");
    (void)inGroup;
}

}  // namespace
