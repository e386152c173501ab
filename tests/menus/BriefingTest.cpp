// The briefing typed letter by letter and the cut-scene that leads into play.
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "menus/CutScenManagerScripts.h"
#include "menus/TypeWriter.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "state/GameManager.h"

using namespace menutest;
using engine::LogLevel;

namespace {

class Briefing : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The scene holds nothing but a marker object, which is enough for the cut-scene test to
        // see that GamePlay was really loaded.
        Engine::RegisterScene("GamePlay", [] { Engine::CreateObject("GamePlayMarker"); });
    }
    // Opens a scene with one typer. The Text starts as "left over", so an empty or one-letter
    // result proves that the typer replaces old text instead of appending to it. Message and pause
    // are captured by value, so the builder does not depend on this call's parameters.
    static void OpenTyper(std::string message, float pause) {
        Open([message, pause] {
            SceneObject* o = Engine::CreateObject("Briefing");
            o->AddComponent<engine::Text>()->text = "left over";
            auto* typer = o->AddComponent<TypeWriter>();
            typer->message = message;
            typer->letterPause = pause;
        });
    }
    static std::string Typed() { return TextOf("Briefing"); }
};

}  // namespace

TEST_F(Briefing, TheChosenLevelsMessageOrTheConfiguredOneIsTyped) {
    struct Case {
        int level;
        std::string expected;
    };
    // Levels 1, 4, 7 and 19 replace the configured message with their own. 0, 20 and -3 fall
    // outside the levels that have one and keep "configured"; 19 and 20 sit on either side of the
    // upper edge.
    const Case cases[] = {
        {4, "Attention!! In the Sea Some Enimies Aircarft are flying Be safe and Shoot the Enimies AirCarft and Drop "
            "Army Mens in the other City "},
        {7, "OFFICER!! are going other City  but some enimies are in the Army Campu go shoot them and drop them other "
            "City by flying  "},
        {1, "Alpha 1!!  This is your Driving Test pick some passeger and drop them in City so Let's Go."},
        {19, "Colonel!! Its your last war win or lose now in your hands. Do your best to save your Nation"},
        {0, "configured"},
        {20, "configured"},
        {-3, "configured"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The level is set after the reset, which would otherwise be free to clear it, and before
        // the typer opens, which needs it to choose the message. The capture is made anew for each
        // case, so the count of "call" below covers one message.
        engine::ProcessState::ResetAll();
        engine::LogCapture lines;
        GameManager::Instance().CurrentLevel = c.level;
        OpenTyper("configured", 0.0f);
        EXPECT_EQ(Typed(), c.expected.substr(0, 1)) << "the first letter comes at once";
        // With no pause a letter takes one frame, so twice the length plus two is ample:
        // "configured" has 10 letters and gets 22 frames. The slack also covers the "call" line,
        // and shows that it is logged once and not again.
        Engine::RunFrames(static_cast<int>(c.expected.size()) * 2 + 2);
        EXPECT_EQ(Typed(), c.expected);
        EXPECT_EQ(lines.Count(LogLevel::Info, "call"), 1);
    }
}

TEST_F(Briefing, EachLetterFollowsOneFrameAndTheLetterPauseAfterItsPredecessor) {
    GameManager::Instance().CurrentLevel = 0;
    OpenTyper("abcdefghij", 1.0f);
    int firstFrame = Engine::Frame();
    ASSERT_EQ(Typed(), "a");
    // Letter k (from 0) appears 61 k frames after the first: one frame plus sixty of a second.
    for (int k = 1; k < 10; ++k) {
        // At 60 frames a second the pause of 1 s takes 60 frames and the wait for the next frame
        // adds one. After 60 frames there are still k letters, and the 61st brings letter k + 1;
        // the tenth therefore appears 61 * 9 = 549 frames after the first.
        Engine::RunFrames(60);
        EXPECT_EQ(Typed().size(), static_cast<size_t>(k)) << "one frame early for letter " << k;
        Engine::Step();
        EXPECT_EQ(Typed().size(), static_cast<size_t>(k + 1)) << "letter " << k;
        EXPECT_EQ(Engine::Frame() - firstFrame, 61 * k);
    }
    // The typer also waits after its last letter before it logs. The line comes 61 frames after
    // the tenth letter, or 610 after the first.
    EXPECT_EQ(log.Count(LogLevel::Info, "call"), 0);
    Engine::RunFrames(60);
    EXPECT_EQ(log.Count(LogLevel::Info, "call"), 0);
    Engine::Step();
    EXPECT_EQ(log.Count(LogLevel::Info, "call"), 1) << "one frame and one second after the last letter";
}

TEST_F(Briefing, AnEmptyMessageLogsCallAtOnceAndAStoppedClockHoldsTheTyping) {
    GameManager::Instance().CurrentLevel = 0;
    OpenTyper("", 1.0f);
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(log.Count(LogLevel::Info, "call"), 1);

    // The first letter is typed while the scene opens, before the clock stops. The second needs
    // half a second of scaled time, which never passes at scale 0, so 600 frames change nothing.
    OpenTyper("abc", 0.5f);
    engine::Time::SetTimeScale(0);
    Engine::RunFrames(600);
    EXPECT_EQ(Typed(), "a");
}

TEST_F(Briefing, TheCutSceneLoadsGamePlayAfterFiftyTwoRealSecondsOrOnSkip) {
    auto openCut = [] {
        Open([] {
            SceneObject* panel = Engine::CreateObject("LoadingPanel");
            panel->SetActive(false);
            Engine::CreateObject("Cut")->AddComponent<CutScenManagerScripts>()->LoadingPanel = panel;
        });
    };
    openCut();
    engine::Time::SetTimeScale(0);  // real time all the same
    // Stops one frame of 1/60 s short of 52 seconds. The scene must still be the old one here and
    // change in the single Step that follows, which pins the wait to the frame.
    RunSeconds(52.0 - 1.0 / 60);
    EXPECT_FALSE(Active("LoadingPanel"));
    EXPECT_EQ(Engine::ActiveScene(), "MenuTestScene");
    Engine::Step();
    EXPECT_EQ(Engine::ActiveScene(), "GamePlay");

    // The time scale was left at 0 by the first half, so it is put back before the cut-scene is
    // opened again for the skip.
    engine::Time::SetTimeScale(1);
    openCut();
    RunSeconds(10);
    bool panelShown = false;
    // The panel belongs to the scene that skip() leaves, and the new scene is already active once
    // Run returns. Its state therefore has to be read inside the frame, right after the call.
    InFrame::Run([&] {
        Engine::FindFirst<CutScenManagerScripts>()->skip();
        panelShown = Active("LoadingPanel");
    });
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(Engine::ActiveScene(), "GamePlay");
    EXPECT_NE(Named("GamePlayMarker"), nullptr);
}
