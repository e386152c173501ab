/*
 * Reports losses, finished tasks, timer pauses and character switches to the one shared
 * GameManager and checks what comes out: its own fields, the calls that reach a fake level
 * controller, the log lines and the vibration count. The manager is never handed the controller;
 * it finds the scene object made by SceneWithController, so a test that expects forwarding builds
 * that first. The tests rely on fresh state at their start, and the one that runs several rows
 * resets it for each row.
 */
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/engine/ProcessState.h"
#include "state/GameManager.h"
#include "state/LevelControllerLink.h"

using namespace engine;

namespace {

// Stands in for the level's controller and writes down each call in order. paused starts empty, so
// a call that never came differs from a call with false. decided is the answer the manager gets
// when it asks whether the level is already over.
struct FakeController : Component, ILevelController {
    std::vector<int> checks;
    std::vector<std::pair<int, bool>> switches;
    std::optional<bool> paused;
    bool decided = false;
    void OnLevelCheck(int reasonIndex) override { checks.push_back(reasonIndex); }
    bool OutcomeDecided() const override { return decided; }
    void SwitchPlayer(int i, bool a) override { switches.emplace_back(i, a); }
    void SetTimerPaused(bool p) override { paused = p; }
};

// The scene holds the object and its component; the pointer returned is only for looking at what
// was recorded.
FakeController* SceneWithController() {
    SceneObject* o = Engine::CreateObject("GameController");
    o->tag = "GameController";
    return o->AddComponent<FakeController>();
}

}  // namespace

TEST(GameManager, FirstAccessHoldsTheStartValues) {
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(gm.CurrentLevel, 1);
    EXPECT_EQ(gm.CurrentPlayer, 1);
    // No value at all means no outcome yet, which is different from an empty text.
    EXPECT_FALSE(gm.GameStatus.has_value());
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_FALSE(gm.Initialized);
    EXPECT_EQ(gm.SessionStatus, 0);
    EXPECT_EQ(GameManager::RandomintForRetry, 0);
    EXPECT_FALSE(GameManager::isretry);
    EXPECT_EQ(&gm, &GameManager::Instance());
}

// The retry values are static and would outlive a new instance, so the reset has to cover them as
// well as the instance's fields. The instance is fetched again afterwards instead of keeping a
// reference across the reset.
TEST(GameManager, ProcessResetStartsAfresh) {
    GameManager::Instance().CurrentLevel = 7;
    GameManager::RandomintForRetry = 4;
    GameManager::isretry = true;
    GameManager::ResetForNewProcess();
    EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
    EXPECT_EQ(GameManager::RandomintForRetry, 0);
    EXPECT_FALSE(GameManager::isretry);
}

// The first call sets the status to Loose, and that status turns the next two into warnings. One
// check, one vibration and one "dead" line therefore stand against two warnings.
TEST(GameManager, GameLooseRunsItsEffectOnceThenOnlyWarns) {
    FakeController* controller = SceneWithController();
    LogCapture log;
    GameManager& gm = GameManager::Instance();
    gm.GameLoose(0);
    gm.GameLoose(0);
    gm.GameLoose(0);
    EXPECT_EQ(gm.GameStatus, "Loose");
    EXPECT_EQ(controller->checks, std::vector<int>{0});
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "dead"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Game loose being called multiple times !"), 2);
}

// The guard against a second loss looks for the word Loose, not for any status. The controller has
// decided nothing here, so with "Won" the loss still runs in full.
TEST(GameManager, AnyStatusButLooseCountsAsNotLost) {
    SceneWithController();
    GameManager& gm = GameManager::Instance();
    gm.GameStatus = "Won";
    LogCapture log;
    gm.GameLoose(0);
    EXPECT_EQ(log.Count(LogLevel::Info, "dead"), 1);
}

// From 2 the count goes to 1, then 0, and the third report leaves it at 0 instead of -1. The level
// check is still sent all three times.
TEST(GameManager, TaskCompleteCountsDownToZeroAndAlwaysChecks) {
    FakeController* controller = SceneWithController();
    GameManager& gm = GameManager::Instance();
    gm.Objectives = 2;
    for (int expected : {1, 0, 0}) {
        gm.TaskComplete();
        EXPECT_EQ(gm.Objectives, expected);
    }
    EXPECT_EQ(controller->checks, (std::vector<int>{0, 0, 0}));
}

TEST(GameManager, ReportsAfterTheLevelsOutcomeAreToldOnceEachAndChangeNothing) {
    struct Case {
        const char* outcome;
        const char* report;
        int warnings;
        std::string info;  // "": no info line
    };
    // The controller's decided flag marks the level as over, and the status tells won from lost.
    // Only a loss after a loss takes the warning path; the other rows give one info line that
    // names the level and the report.
    const Case cases[] = {
        {"won", "loss", 0, "Level->4 is already won: the loss reported now changes nothing."},
        {"won", "task", 0, "Level->4 is already won: the task reported now changes nothing."},
        {"lost", "task", 0, "Level->4 is already lost: the task reported now changes nothing."},
        {"lost", "loss", 1, ""},  // a repeated loss keeps its own warning
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " after the level is " + c.outcome);
        // Each row needs a new process state, or the controller, status and vibration count of the
        // row before would still be there.
        ProcessState::ResetAll();
        FakeController* controller = SceneWithController();
        GameManager& gm = GameManager::Instance();
        gm.CurrentLevel = 4;
        gm.Objectives = std::string(c.outcome) == "won" ? 0 : 2;
        if (std::string(c.outcome) == "lost") gm.GameStatus = "Loose";
        controller->decided = true;
        LogCapture log;
        if (std::string(c.report) == "loss")
            gm.GameLoose(0);
        else
            gm.TaskComplete();
        EXPECT_TRUE(controller->checks.empty()) << "no second level check";
        EXPECT_EQ(platform::Device::VibrationCount(), 0);
        EXPECT_EQ(gm.IsLost(), std::string(c.outcome) == "lost");
        EXPECT_EQ(gm.Objectives, std::string(c.outcome) == "won" ? 0 : 2);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Game loose being called multiple times !"), c.warnings);
        // Exactly one line in each row. For the repeated loss this also proves that no info line
        // joins the warning.
        EXPECT_EQ(log.Lines().size(), 1u);
        if (!c.info.empty()) {
            EXPECT_TRUE(log.Contains(LogLevel::Info, c.info));
        }
    }
}

TEST(GameManager, ForwardsTimerAndCharacterSwitchesToTheTaggedController) {
    FakeController* controller = SceneWithController();
    GameManager& gm = GameManager::Instance();
    gm.PauseTimer();
    // An optional that was never set does not equal true, so this fails as well when the call did
    // not arrive.
    EXPECT_EQ(controller->paused, true);
    gm.ResumeTimer();
    EXPECT_EQ(controller->paused, false);
    gm.SwitchPlayer(1, false);
    EXPECT_EQ(controller->switches, (std::vector<std::pair<int, bool>>{{1, false}}));
}

// A missing controller stops only the forwarding. The finished task is still counted, from 1 to 0,
// and each of the two calls leaves one warning.
TEST(GameManager, WithoutAControllerForwardingOnlyWarns) {
    LogCapture log;
    GameManager& gm = GameManager::Instance();
    gm.Objectives = 1;
    gm.TaskComplete();
    gm.PauseTimer();
    EXPECT_EQ(gm.Objectives, 0);
    EXPECT_EQ(log.Lines().size(), 2u);
    for (auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_TRUE(log.ContainsText("GameManager.TaskComplete"));
}

TEST(GameManager, OperationsReachTheSharedStateByName) {
    FakeController* controller = SceneWithController();
    GameManager::Instance().Objectives = 3;
    EXPECT_TRUE(Operations::Call("GameManager.TaskComplete", {}).ok);
    EXPECT_EQ(GameManager::Instance().Objectives, 2);
    // Both refused calls, one without an argument and one with a text that is no number, must end
    // before the loss takes effect. The two checks at the end are those of TaskComplete and of the
    // one valid loss.
    EXPECT_FALSE(Operations::Call("GameManager.GameLoose", {}).ok) << "the reason index is required";
    EXPECT_FALSE(Operations::Call("GameManager.GameLoose", {OpValue(std::string("x"))}).ok);
    EXPECT_TRUE(Operations::Call("GameManager.GameLoose", {OpValue(0LL)}).ok);
    EXPECT_EQ(controller->checks, (std::vector<int>{0, 0}));
}
