// The tutorial's panels: one dismissal each, three game seconds between them,
// one task when the last is done.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GameTutorial.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Time.h"
#include "state/GameManager.h"

using engine::Engine;
using engine::SceneObject;

namespace {

// More than one, so that a task reported twice is counted as 2 instead of using up the level's
// tasks.
constexpr int kTasks = 5;
constexpr int kFramesPerWait = 180;  // 3 s at 1/60

// Each test starts with three panels and the first frame already run, so panel 1 and the frame
// show. Results are read off the active flags and the drop in GameManager's Objectives.
class Tutorial : public ::testing::Test {
protected:
    engine::LogCapture log;
    GameTutorial* tutorial = nullptr;
    engine::Ref<SceneObject> frame;
    std::vector<engine::Ref<SceneObject>> panels;

    // Adds a new tutorial beside any earlier one: tutorial and frame move on to the newest, while
    // panels keeps growing. Panel names and numbers are 1-based, their index in Instruction
    // 0-based.
    void Build(int panelCount) {
        engine::BuildScope scope;
        SceneObject* holder = Engine::CreateObject("GameTutorial");
        tutorial = holder->AddComponent<GameTutorial>();
        frame = Engine::CreateObject("MsgPanel", holder);
        frame->SetActive(false);
        tutorial->MsgPanel = frame;
        for (int k = 1; k <= panelCount; ++k) {
            SceneObject* p = Engine::CreateObject("Instruction" + std::to_string(k), holder);
            p->SetActive(false);
            panels.push_back(p);
            tutorial->Instruction.push_back(p);
        }
    }
    void SetUp() override {
        GameManager::Instance().Objectives = kTasks;
        Build(3);
        Engine::Step();
    }
    int TasksReported() const { return kTasks - GameManager::Instance().Objectives; }
    // Which panels show, 1-based; 0 stands for the frame.
    std::vector<int> Showing() const {
        // The frame's 0 is pushed first and the panels follow in ascending order, so the result
        // can be compared directly: {0, 2} is the frame with panel 2.
        std::vector<int> on;
        if (frame->ownActive()) on.push_back(0);
        for (size_t i = 0; i < panels.size(); ++i)
            if (panels[i]->ownActive()) on.push_back(static_cast<int>(i) + 1);
        return on;
    }
    // A failed ASSERT leaves Press but not the test that called it. Presses the tutorial ignores
    // still return ok.
    void Press(int count) { ASSERT_TRUE(engine::Operations::Call("GameTutorial.ShowInstruction", {count}).ok); }
};

}  // namespace

TEST_F(Tutorial, EachPanelIsDismissedOnceAndTheNextFollowsThreeSecondsLater) {
    EXPECT_EQ(Showing(), (std::vector<int>{0, 1}));
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("panel " + std::to_string(k));
        Press(k);
        EXPECT_EQ(Showing(), std::vector<int>{}) << "the panel and the frame go";
        // These 179 frames fall one short of the wait; the single Step after them completes the
        // 180 and shows the next panel or, after panel 3, reports the task.
        Engine::RunFrames(kFramesPerWait - 1);
        EXPECT_EQ(Showing(), std::vector<int>{}) << "not before three seconds";
        EXPECT_EQ(TasksReported(), 0);
        Engine::Step();
        if (k < 3) {
            EXPECT_EQ(Showing(), (std::vector<int>{0, k + 1}));
        }
    }
    EXPECT_EQ(Showing(), std::vector<int>{}) << "finished: nothing shows";
    EXPECT_EQ(TasksReported(), 1);
    EXPECT_EQ(tutorial->GetX(), 4);
    // Also presses 4, the number GetX has reached, and runs two full waits, so a second report
    // would have time to appear.
    for (int k = 1; k <= 4; ++k) Press(k);
    Engine::RunFrames(2 * kFramesPerWait);
    EXPECT_EQ(TasksReported(), 1) << "finished is final";
}

TEST_F(Tutorial, OnlyTheShowingPanelsButtonCountsAndOnlyOnce) {
    struct Step {
        const char* name;
        int press;
        std::vector<int> showing;
    };
    // The rows share one tutorial and build on one another: the third dismisses panel 1, and the
    // last two fall into the wait that follows.
    const std::vector<Step> steps = {
        {"panel 2's button while panel 1 shows", 2, {0, 1}},
        {"a button of no panel", 0, {0, 1}},
        {"panel 1's button", 1, {}},
        {"panel 1's button again", 1, {}},
        {"panel 2's button during the wait", 2, {}},
    };
    for (const Step& s : steps) {
        Press(s.press);
        EXPECT_EQ(Showing(), s.showing) << s.name;
    }
    Engine::RunFrames(kFramesPerWait);
    EXPECT_EQ(Showing(), (std::vector<int>{0, 2})) << "one dismissal, one wait";
    EXPECT_EQ(tutorial->GetX(), 2);
}

TEST_F(Tutorial, ADismissalEndsSlowMotionButLeavesAFrozenGameFrozen) {
    engine::Time::SetTimeScale(0.35f);
    Press(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the wait runs at its own pace";

    // Lets panel 2 come up before freezing, so the second press is a valid dismissal made at time
    // scale 0.
    Engine::RunFrames(kFramesPerWait);
    engine::Time::SetTimeScale(0);  // a pause or result dialog
    Press(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the dialog keeps the game frozen";
    Engine::RunFrames(10 * kFramesPerWait);
    EXPECT_EQ(Showing(), std::vector<int>{}) << "no game time passes behind the dialog";
    engine::Time::SetTimeScale(1);
    Engine::RunFrames(kFramesPerWait);
    EXPECT_EQ(Showing(), (std::vector<int>{0, 3})) << "the wait ends once the game runs again";
}

TEST_F(Tutorial, WithoutPanelsNothingShowsAndNoTaskIsReported) {
    Build(0);
    Engine::Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameTutorial has no Instruction panels in the inspector !"));
    EXPECT_FALSE(tutorial->GetNextMsg());
    // Called on the pointer, since the scene now holds SetUp's tutorial too and these calls are
    // meant for the empty one.
    tutorial->ShowInstruction(0);
    tutorial->ShowInstruction(1);
    // One frame more than a wait, so that a task reported late would be counted.
    Engine::RunFrames(kFramesPerWait + 1);
    EXPECT_EQ(TasksReported(), 0);
}
