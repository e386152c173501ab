// The canvas's modal layers in the real game, driven through the console as a
// player's keys and taps: what covers what, which one the back key and Enter
// reach, and that a pause never opens over a result or an ad.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/present/DrawView.h"
#include "platform/present/UiPointer.h"
#include "support/ConsoleTranscript.h"
#include "support/TempFolder.h"

namespace {

using testsupport::Transcript;

bool Refused(const std::vector<std::string>& lines, const std::string& start) {
    return lines.size() == 1 && lines[0].rfind("! " + start, 0) == 0;
}

bool Mentions(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

class ModalLayers : public ::testing::Test {
protected:
    testsupport::TempFolder dir;

    // Level 1 with its first tutorial panel put away, the game running at full speed.
    static void IntoPlay(Transcript& game) {
        game.Do({"frames 2", "tap InstructionOk1", "frames 1"});
        ASSERT_EQ(game.State()["timeScale"], 1.0);
    }
    // The pause with its interstitial over it: the first pause asks for one, the second shows it.
    static void PausedUnderAnAd(Transcript& game) {
        IntoPlay(game);
        game.Do({"key back", "frames 1", "tap ResumeButton", "wait 3", "key back", "frames 1"});
        ASSERT_EQ(game.Answer("active PauseMenu"), "true");
        ASSERT_EQ(game.Answer("active AdInterstitial"), "true") << "no interstitial had loaded";
    }
    static void WinLevelOne(Transcript& game) {
        IntoPlay(game);
        for (int shot = 0; shot < 3000 && game.State()["GameManager"]["Objectives"] > 1; ++shot)
            game.Do({"shoot Head", "frames 1"});
        game.Do({"call GameTutorial.ShowInstruction 2", "call GameTutorial.ShowInstruction 3", "wait 8"});
        for (int shot = 0; shot < 3000 && game.State()["GameManager"]["Objectives"] > 0; ++shot)
            game.Do({"shoot Head", "frames 1"});
        game.Do({"wait 4"});
        ASSERT_EQ(game.Answer("active LevelComplete"), "true");
    }
};

TEST_F(ModalLayers, AnInterstitialOverThePauseTakesEveryTapAndKeyUntilItIsClosed) {
    Transcript game(dir.Path().string(), "GamePlay");
    PausedUnderAnAd(game);
    if (HasFatalFailure()) return;

    EXPECT_TRUE(Refused(game.Do({"tap ResumeButton"}), "ResumeButton is covered by AdInterstitial"));
    EXPECT_TRUE(Refused(game.Do({"tap HelpButton"}), "HelpButton is covered by AdInterstitial"));
    game.Do({"key back", "frames 1"});
    EXPECT_EQ(game.State()["timeScale"], 0.0) << "no resume under the ad";
    EXPECT_EQ(game.Answer("active PauseMenu"), "true");

    // Closing takes its layer away at once: the pause's buttons answer in the same frame.
    EXPECT_TRUE(game.Do({"ad close"}).size() == 1);
    EXPECT_TRUE(game.Do({"tap ResumeButton"}).empty());
    game.Do({"frames 2"});
    EXPECT_GT(game.State()["timeScale"].get<double>(), 0.0) << "the game runs again";
    EXPECT_EQ(game.Answer("active AdInterstitial"), "(no answer: ! no object AdInterstitial | )");
    EXPECT_EQ(game.Answer("active PauseMenu"), "false");
}

TEST_F(ModalLayers, EnterOverAnInterstitialClosesItAndTheBackKeyThenResumes) {
    Transcript game(dir.Path().string(), "GamePlay");
    PausedUnderAnAd(game);
    if (HasFatalFailure()) return;
    game.Do({"key enter", "frames 1"});
    EXPECT_EQ(game.Answer("active AdInterstitial"), "(no answer: ! no object AdInterstitial | )");
    EXPECT_EQ(game.Answer("active PauseMenu"), "true");
    game.Do({"key back", "frames 1"});
    EXPECT_EQ(game.Answer("active PauseMenu"), "false");
    EXPECT_GT(game.State()["timeScale"].get<double>(), 0.0);
}

TEST_F(ModalLayers, TheBackKeyOnLevelCompleteOpensNothingAndEnterGoesOn) {
    Transcript game(dir.Path().string(), "GamePlay");
    WinLevelOne(game);
    if (HasFatalFailure()) return;
    const auto before = game.State();
    const auto lines = game.Do({"key back", "frames 1", "key back", "frames 30"});
    EXPECT_FALSE(Mentions(lines, "ShowInterstitial")) << "a pause asked for its ad";
    EXPECT_EQ(game.Answer("active PauseMenu"), "false");
    EXPECT_EQ(game.Answer("active LevelComplete"), "true");
    EXPECT_EQ(game.State()["timeScale"], before["timeScale"]);
    EXPECT_TRUE(Refused(game.Do({"tap PauseButton"}), "PauseButton is covered by LevelComplete"));

    // Enter presses the dialog's default button: NEXT.
    game.Do({"key enter", "wait 2"});
    EXPECT_EQ(game.Answer("scene"), "PlayerSelection");
}

TEST_F(ModalLayers, ATutorialPanelTakesEnterAndTheBackKeyPausesOverIt) {
    Transcript game(dir.Path().string(), "GamePlay");
    game.Do({"frames 2"});
    game.Do({"key back", "frames 1"});
    EXPECT_EQ(game.Answer("active PauseMenu"), "true") << "a pause opens over the level's own panel";
    game.Do({"key enter", "frames 1"});
    EXPECT_EQ(game.Answer("active Instruction1"), "true") << "Enter went to the pause, not to the panel under it";
    EXPECT_EQ(game.Answer("active PauseMenu"), "false") << "RESUME is the pause's default";
    game.Do({"frames 1", "key enter", "frames 1"});
    EXPECT_EQ(game.Answer("active Instruction1"), "false") << "GOT IT is the panel's default";
    EXPECT_EQ(game.State()["GameTutorial"]["x"], 2);
}

// The pairs of menus and dialogs that meet on one screen: the one on top takes the taps.
TEST_F(ModalLayers, WhatADialogCoversCannotBeTapped) {
    struct Case {
        const char* scene;
        std::vector<std::string> open;  // commands that bring the dialogs up
        const char* covered;            // a button under the top one
        const char* top;                // the dialog on top
        const char* reachable;          // a button of the top dialog
    };
    const Case cases[] = {
        {"MainMenu", {"frames 2", "tap HelpButton"}, "SettingsButton", "HelpScreen", "HelpCloseButton"},
        {"MainMenu", {"frames 2", "tap ExitButton"}, "PlayButton", "ExitDialogue", "ExitNoButton"},
        {"GamePlay", {"frames 2", "key back", "frames 1", "tap HelpButton"}, "PauseButton", "HelpScreen",
         "HelpCloseButton"},
        {"GamePlay", {"frames 2", "key back", "frames 1", "tap SettingsButton"}, "InstructionOk1", "SettingsScreen",
         "SettingsBackButton"},
        {"GamePlay", {"frames 2", "key back", "frames 1"}, "InstructionOk1", "PauseMenu", "ResumeButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.covered);
        testsupport::TempFolder data;
        Transcript game(data.Path().string(), c.scene);
        for (const std::string& command : c.open) game.Do({command});
        EXPECT_TRUE(
            Refused(game.Do({std::string("tap ") + c.covered}), std::string(c.covered) + " is covered by " + c.top));
        EXPECT_TRUE(game.Do({std::string("tap ") + c.reachable}).empty());
    }
}

}  // namespace

namespace {

// The drawn rectangle of the first widget that reads `text`, or nothing.
std::optional<engine::CanvasRect> DrawnText(const std::string& text) {
    present::ViewCollector collector;
    present::DrawView view;
    collector.Collect(view, {});
    for (const present::DrawWidget& w : view.widgets)
        if (w.kind == present::WidgetKind::Text && w.text == text) return w.rect;
    return std::nullopt;
}

engine::CanvasRect Middle(const engine::CanvasRect& r) { return {r.x + r.width / 2, r.y + r.height / 2, 0, 0}; }

// How many drawn images cover exactly `rect`.
int DrawnImagesAt(const engine::CanvasRect& rect) {
    present::ViewCollector collector;
    present::DrawView view;
    collector.Collect(view, {});
    int n = 0;
    for (const present::DrawWidget& w : view.widgets) n += w.kind == present::WidgetKind::Image && w.rect == rect;
    return n;
}

// The drawn images wider than `inner` that hold it whole: the frames round it.
std::vector<engine::CanvasRect> FramesRound(const engine::CanvasRect& inner) {
    present::ViewCollector collector;
    present::DrawView view;
    collector.Collect(view, {});
    std::vector<engine::CanvasRect> frames;
    for (const present::DrawWidget& w : view.widgets) {
        const engine::CanvasRect& r = w.rect;
        if (w.kind == present::WidgetKind::Image && r.width > inner.width * 2 && r.x <= inner.x &&
            r.y <= inner.y && r.x + r.width >= inner.x + inner.width && r.y + r.height >= inner.y + inner.height)
            frames.push_back(r);
    }
    return frames;
}

}  // namespace

// One dialog at a time: the tutorial's panel under the pause is not drawn (its
// words would run through the pause's), and it is back once play resumes.
TEST_F(ModalLayers, OnlyTheTopLayerIsDrawn) {
    Transcript game(dir.Path().string(), "GamePlay");
    game.Do({"frames 2"});
    EXPECT_TRUE(DrawnText("GOT IT"));
    game.Do({"key back", "frames 1"});
    ASSERT_EQ(game.Answer("active Instruction1"), "true");
    EXPECT_FALSE(DrawnText("GOT IT")) << "the panel under the pause is drawn";
    EXPECT_TRUE(DrawnText("RESUME"));
    game.Do({"key enter", "frames 1"});
    EXPECT_TRUE(DrawnText("GOT IT"));
}

// A loss that comes while a tutorial panel is up hides the whole panel, its
// frame too: no empty dark box is left over the failed dialog.
TEST_F(ModalLayers, ALossOverTheTutorialLeavesNoneOfItsPanelDrawn) {
    Transcript game(dir.Path().string(), "GamePlay");
    game.Do({"frames 2", "wait 2"});  // the panel at rest
    const std::optional<engine::CanvasRect> ok = DrawnText("GOT IT");
    ASSERT_TRUE(ok.has_value());
    const std::vector<engine::CanvasRect> frames = FramesRound(*ok);
    ASSERT_FALSE(frames.empty()) << "no frame round the panel's words";
    game.Do({"set PlayerController.hitPoints 0", "wait 3"});
    ASSERT_EQ(game.Answer("active LevelFailed"), "true");
    ASSERT_EQ(game.Answer("active MsgPanel"), "true") << "the tutorial still shows its panel under the loss";
    EXPECT_FALSE(DrawnText("GOT IT"));
    for (const engine::CanvasRect& frame : frames)
        EXPECT_EQ(DrawnImagesAt(frame), 0) << "the tutorial's frame is drawn over the failed dialog";
}

// A dialog that slides in is drawn, and hit by the pointer, where the slide has
// got it to: one frame after the pause opens it is not yet at its rest place,
// a second later it is.
TEST_F(ModalLayers, ThePauseDialogIsDrawnAndHitWhereItsSlideHasMovedIt) {
    Transcript game(dir.Path().string(), "GamePlay");
    IntoPlay(game);
    game.Do({"key back", "frames 1"});
    ASSERT_EQ(game.Answer("active PauseMenu"), "true");
    engine::Button* resume = engine::Engine::Find("ResumeButton")->GetComponent<engine::Button>();
    const engine::CanvasRect rest = resume->rect;  // where the scene placed it

    const std::optional<engine::CanvasRect> sliding = DrawnText("RESUME");
    ASSERT_TRUE(sliding.has_value());
    EXPECT_NE(*sliding, rest) << "drawn at its rest place on the first frame";
    EXPECT_EQ(*sliding, resume->ScreenRect());
    const engine::CanvasRect at = Middle(*sliding), restMiddle = Middle(rest);
    EXPECT_EQ(present::UiPointer::ButtonAt(at.x, at.y), resume) << "the pointer finds it where it is drawn";
    EXPECT_NE(present::UiPointer::ButtonAt(restMiddle.x, restMiddle.y), resume) << "and not where it will rest";

    game.Do({"wait 1"});
    EXPECT_EQ(DrawnText("RESUME"), std::optional<engine::CanvasRect>(rest));
    EXPECT_EQ(present::UiPointer::ButtonAt(restMiddle.x, restMiddle.y), resume);
}
