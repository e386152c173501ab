// The canvas's stack of modal layers, walked pair by pair: whichever two
// layers are up together, the one of the higher kind (or, of one kind, the one
// shown last) is on top, is drawn last, and is the only one that takes the
// pointer; the HUD is neither drawn nor reachable under any of them; a pause
// may open only over a level's own panel; a layer on its way out is gone at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/present/DrawView.h"
#include "platform/present/ModalStack.h"
#include "platform/present/UiPointer.h"

namespace {

using engine::Engine;
using engine::ModalLayer;
using engine::SceneObject;
using present::ModalStack;
using Kind = ModalLayer::Kind;

constexpr engine::CanvasRect kSpot{500, 300, 200, 80};  // where every layer has a button

struct Layer {
    SceneObject* root = nullptr;
    engine::Button* button = nullptr;
};

// A layer of `kind`: a backdrop, a captioned button at the shared spot, built hidden.
Layer MakeLayer(const std::string& name, Kind kind) {
    Layer l;
    l.root = Engine::CreateObject(name);
    auto* back = l.root->AddComponent<engine::Image>();
    back->rect = {0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
    back->color = {0, 0, 0, 0.7f};
    SceneObject* b = Engine::CreateObject(name + "Button", l.root);
    l.button = b->AddComponent<engine::Button>();
    l.button->rect = kSpot;
    auto* caption = b->AddComponent<engine::Text>();
    caption->rect = kSpot;
    caption->text = name;
    auto* layer = l.root->AddComponent<ModalLayer>();
    layer->kind = kind;
    layer->defaultButton = l.button;
    l.root->SetActive(false);
    return l;
}

const char* NameOf(Kind k) {
    switch (k) {
        case Kind::Guide: return "Guide";
        case Kind::Dialog: return "Dialog";
        case Kind::Result: return "Result";
        case Kind::Ad: return "Ad";
    }
    return "?";
}

std::string LastTextDrawn() {
    present::ViewCollector collector;
    present::DrawView view;
    collector.Collect(view, {});
    std::string last;
    for (const present::DrawWidget& w : view.widgets)
        if (w.kind == present::WidgetKind::Text) last = std::string(w.text);
    return last;
}

bool Drawn(const std::string& text) {
    present::ViewCollector collector;
    present::DrawView view;
    collector.Collect(view, {});
    for (const present::DrawWidget& w : view.widgets)
        if (w.kind == present::WidgetKind::Text && w.text == text) return true;
    return false;
}

class ModalStackTest : public ::testing::Test {
protected:
    engine::Button* pause = nullptr;
    void SetUp() override {
        // The HUD first, as a level builds it: its pause button where the layers' buttons are.
        SceneObject* hud = Engine::CreateObject("HUD");
        hud->AddComponent<engine::HudLayer>();
        SceneObject* p = Engine::CreateObject("PauseButton", hud);
        pause = p->AddComponent<engine::Button>();
        pause->rect = kSpot;
        auto* caption = p->AddComponent<engine::Text>();
        caption->rect = kSpot;
        caption->text = "II";
        Engine::Step();
    }
    bool TakesPointer(engine::Button* b) const {
        return present::UiPointer::ButtonAt(kSpot.x + kSpot.width / 2, kSpot.y + kSpot.height / 2) == b;
    }
};

TEST_F(ModalStackTest, OfEveryPairTheTopOneAloneIsDrawnLastAndTakesInput) {
    const Kind kinds[] = {Kind::Guide, Kind::Dialog, Kind::Result, Kind::Ad};
    for (Kind first : kinds)
        for (Kind second : kinds) {
            const std::string pair = std::string(NameOf(first)) + " then " + NameOf(second);
            SCOPED_TRACE(pair);
            Layer a = MakeLayer("First", first), b = MakeLayer("Second", second);
            a.root->SetActive(true);
            Engine::Step();
            b.root->SetActive(true);
            Engine::Step();
            const Layer& top = second >= first ? b : a;
            const Layer& under = second >= first ? a : b;
            const std::string topName = top.root->name;
            ASSERT_NE(ModalStack::Top(), nullptr);
            EXPECT_EQ(ModalStack::Top()->sceneObject(), top.root);
            EXPECT_EQ(ModalStack::Layers().size(), 2u);
            EXPECT_TRUE(ModalStack::TakesInput(top.button->sceneObject()));
            EXPECT_FALSE(ModalStack::TakesInput(under.button->sceneObject()));
            EXPECT_FALSE(ModalStack::TakesInput(pause->sceneObject()));
            EXPECT_TRUE(TakesPointer(top.button));
            EXPECT_EQ(LastTextDrawn(), topName);
            EXPECT_FALSE(Drawn("II")) << "the HUD under a layer";
            EXPECT_EQ(ModalStack::PauseAllowed(), top.root->GetComponent<ModalLayer>()->kind == Kind::Guide);

            // The top one closes (destroyed, as an ad's panel is): the other takes over in the same frame.
            Engine::Destroy(top.root);
            EXPECT_EQ(ModalStack::Top()->sceneObject(), under.root);
            EXPECT_TRUE(TakesPointer(under.button));
            EXPECT_FALSE(Drawn(topName));
            EXPECT_FALSE(Drawn("II"));
            Engine::Step();
            under.root->SetActive(false);
            EXPECT_EQ(ModalStack::Top(), nullptr);
            EXPECT_TRUE(TakesPointer(pause)) << "no layer: the HUD answers again";
            EXPECT_TRUE(Drawn("II"));
            EXPECT_TRUE(ModalStack::PauseAllowed());
            Engine::Destroy(under.root);
            Engine::Step();
        }
}

TEST_F(ModalStackTest, OfOneKindTheOneShownLastIsOnTopEvenWhenItWasMadeFirst) {
    Layer older = MakeLayer("MadeFirst", Kind::Dialog), newer = MakeLayer("MadeSecond", Kind::Dialog);
    newer.root->SetActive(true);
    Engine::Step();
    older.root->SetActive(true);  // the settings opened from the pause, say
    Engine::Step();
    EXPECT_EQ(ModalStack::Top()->sceneObject(), older.root);
    EXPECT_EQ(LastTextDrawn(), "MadeFirst");
    newer.root->SetActive(false);
    newer.root->SetActive(true);  // shown again: on top again
    EXPECT_EQ(ModalStack::Top()->sceneObject(), newer.root);
}

TEST_F(ModalStackTest, APanelInsideTheHudIsALayerOfItsOwnAndStaysInSight) {
    SceneObject* hud = Engine::Find("HUD");
    Layer intro = MakeLayer("Intro", Kind::Guide);
    intro.root->SetParent(hud);
    intro.root->SetActive(true);
    Engine::Step();
    EXPECT_TRUE(Drawn("Intro"));
    EXPECT_FALSE(Drawn("II"));
    EXPECT_TRUE(TakesPointer(intro.button));
}

}  // namespace
