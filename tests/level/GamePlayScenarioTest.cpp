// Levels driven to their end through the console, the way QA and the
// end-to-end scripts play them: the transcript is what they see.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "support/ConsoleTranscript.h"
#include "support/TempFolder.h"

namespace {

using testsupport::Transcript;

// The lines of the level controller alone: zombies biting a player who stands
// and waits are heard too, and the ad layer asking for a rewarded video; both
// have their own tests.
std::vector<std::string> WithoutTheFight(std::vector<std::string> lines) {
    // The two sounds must match whole, ad events by their beginning (rfind at position 0 is a
    // prefix test) and ad-unit log lines by a fragment anywhere. What is left keeps its order, so
    // callers can compare it with an exact list.
    std::erase_if(lines, [](const std::string& l) {
        return l == "event sound zombie_bite" || l == "event sound player_hurt" || l.rfind("event ad ", 0) == 0 ||
               l.find(" with AdUnit: ") != std::string::npos;
    });
    return lines;
}

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// Objectives starts at 3 and the third TaskComplete wins; the first two print nothing to the
// transcript, which is why their Do must come back empty.
TEST(GamePlayScenario, LevelOneIsWonByThreeTasks) {
    testsupport::TempFolder dir;
    Transcript run(dir.Path().string(), "GamePlay");
    run.Do({"frames 1"});
    nlohmann::json state = run.State();
    EXPECT_EQ(state["GameManager"]["CurrentLevel"], 1);
    EXPECT_EQ(state["GameManager"]["Objectives"], 3);
    EXPECT_EQ(state["GameController"]["FinishCount"], 1);
    EXPECT_EQ(state["GameController"]["currentLevel"], 1);
    EXPECT_EQ(run.Answer("text InstructionText"), "Search the farm for survivors");

    EXPECT_TRUE(run.Do({"call GameManager.TaskComplete", "call GameManager.TaskComplete"}).empty());
    EXPECT_EQ(run.Answer("text InstructionText"), "Reach the road into town");
    auto won = run.Do({"call GameManager.TaskComplete"});
    EXPECT_TRUE(Has(won, "event sound level_complete")) << Transcript::Joined(won);
    EXPECT_TRUE(Has(won, "log info Reward # 0-> 120 Coins")) << Transcript::Joined(won);

    // The two waits bracket the win delay: the dialog is still hidden 1.4 s after the third task
    // and showing at 1.5 s.
    run.Do({"wait 1.4"});
    EXPECT_EQ(run.Answer("active LevelComplete"), "false");
    run.Do({"wait 0.1"});
    EXPECT_EQ(run.Answer("active LevelComplete"), "true");
    run.Do({"wait 2"});
    state = run.State();
    EXPECT_EQ(state["timeScale"], 0.0);
    EXPECT_EQ(state["SaveData"]["Modes"], 2);
    EXPECT_EQ(state["SaveData"]["Level2"], 2);
    // The save is read back from disk as well, so the unlock must have been written and not just
    // be present in the console's state; the equal hashes tie the two together.
    auto file = nlohmann::json::parse(testsupport::ReadText(dir.File("SavedGame.json")));
    EXPECT_EQ(file["Level2"], 2);
    EXPECT_EQ(file["hashOfSaveData"], state["SaveData"]["hashOfSaveData"]);
}

TEST(GamePlayScenario, ATimedLevelCountsDownAndIsLostAtZero) {
    testsupport::TempFolder dir;
    Transcript run(dir.Path().string(), "MainMenu");
    // The level is chosen in the menu, before GamePlay loads, so that the scene opens on level 3
    // rather than on level 1.
    run.Do({"set GameManager.CurrentLevel 3", "load GamePlay", "frames 1"});
    // Only the clock may end this level: the player outlasts the zombies' bites.
    run.Do({"set PlayerController.hitPoints 1000000"});
    // The first frame already takes a second off the level's 90, hence 01:29. From there 73 s lead
    // to 00:16, and 60 frames, one second, to 00:15.
    EXPECT_EQ(run.Answer("text Timer_txt"), "01:29");
    run.Do({"wait 73"});
    EXPECT_EQ(run.Answer("text Timer_txt"), "00:16");
    EXPECT_EQ(run.Answer("active CountDown"), "false");
    // The countdown warning starts at 15 s: off at 00:16, on with its beep one second later.
    auto hurry = run.Do({"frames 60"});
    EXPECT_TRUE(Has(hurry, "event sound countdown_beep"));
    EXPECT_EQ(run.Answer("text Timer_txt"), "00:15");
    EXPECT_EQ(run.Answer("active CountDown"), "true");

    // Fifteen seconds bring the clock from 00:15 to zero. The exact list also fixes the order of
    // the loss: log, sound, then vibration.
    auto lost = WithoutTheFight(run.Do({"wait 15"}));
    EXPECT_EQ(lost, (std::vector<std::string>{"log info dead", "event sound level_failed", "event vibrate 100"}));
    EXPECT_EQ(run.Answer("text Timer_txt"), "00:00");
    EXPECT_EQ(run.Answer("active CountDown"), "false");
    EXPECT_EQ(run.Answer("active ReasonObject"), "true");
    EXPECT_EQ(run.Answer("text GameOverText"), "You ran out of time.") << "the clock's reason, not the zombies'";
    EXPECT_EQ(run.Answer("active LevelFailed"), "false");
    // The failure panel lags behind the loss: hidden when the clock reaches zero, showing by one
    // second later.
    EXPECT_EQ(WithoutTheFight(run.Do({"wait 1"})), std::vector<std::string>{"log info loos up here"});
    EXPECT_EQ(run.Answer("active LevelFailed"), "true");
    run.Do({"wait 2"});
    nlohmann::json state = run.State();
    EXPECT_EQ(state["timeScale"], 0.0);
    EXPECT_EQ(state["GameManager"]["GameStatus"], "Loose");
    EXPECT_EQ(state["SaveData"]["level3"], 1);
    EXPECT_EQ(state["SaveData"]["Level2"], 1);
}

TEST(GamePlayScenario, ThePlayersDeathLosesOnceAndWarnsEveryFrameAfter) {
    testsupport::TempFolder dir;
    Transcript run(dir.Path().string(), "GamePlay");
    run.Do({"frames 2"});
    auto death = run.Do({"call PlayerController.ApplyDamage 150"});
    // Order matters here: the level's three loss lines come out before the player's own die sound.
    EXPECT_EQ(death, (std::vector<std::string>{"log info dead", "event sound level_failed", "event vibrate 100",
                                              "event sound player_die"}));
    // One warning a frame and nothing else: three frames give exactly three lines, with no second
    // level_failed among them.
    auto after = run.Do({"frames 3"});
    EXPECT_EQ(after, std::vector<std::string>(3, "log warning Game loose being called multiple times !"));
    EXPECT_EQ(run.Answer("active healthSlider"), "false");
    EXPECT_EQ(run.Answer("text GameOverText"), "The zombies overran you.");
}

TEST(GamePlayScenario, DyingHalfASecondAfterTheWinChangesNothing) {
    testsupport::TempFolder dir;
    Transcript run(dir.Path().string(), "GamePlay");
    // Half a second is well inside the 1.5 s before the win dialog opens, so the loss arrives
    // while the win is still being played out.
    run.Do({"frames 1", "call GameManager.TaskComplete", "call GameManager.TaskComplete",
            "call GameManager.TaskComplete", "wait 0.5"});
    EXPECT_EQ(run.Do({"call GameManager.GameLoose 0"}),
              std::vector<std::string>{"log info Level->1 is already won: the loss reported now changes nothing."});
    // Four more seconds outlast the dialog delays, so a loss that had merely been postponed would
    // show up by now.
    const auto after = WithoutTheFight(run.Do({"wait 4"}));
    EXPECT_TRUE(after.empty()) << Transcript::Joined(after);
    EXPECT_EQ(run.Answer("active LevelComplete"), "true");
    EXPECT_EQ(run.Answer("active LevelFailed"), "false");
    EXPECT_EQ(run.Answer("active ReasonObject"), "false");
    EXPECT_EQ(run.State()["GameManager"]["GameStatus"], nullptr);
}

TEST(GamePlayScenario, LeavingRightAfterTheWinKeepsTheUnlockWithTheSave) {
    testsupport::TempFolder dir;
    Transcript run(dir.Path().string(), "GamePlay");
    // The scene is left 0.1 s after the win, long before the dialog would open, so neither the
    // preference nor the save may depend on that dialog. Setting Currentlevel to 1 first makes the
    // 2 below proof of a write.
    run.Do({"setpref Currentlevel 1", "frames 1", "call GameManager.TaskComplete", "call GameManager.TaskComplete",
            "call GameManager.TaskComplete", "wait 0.1", "load MainMenu", "frames 2"});
    EXPECT_EQ(run.Answer("scene"), "MainMenu");
    EXPECT_EQ(run.Answer("pref Currentlevel"), "2");
    auto file = nlohmann::json::parse(testsupport::ReadText(dir.File("SavedGame.json")));
    EXPECT_EQ(file["Level2"], 2);
}

// Level 3 gives 90 s: won with 45 s left, half the time, it pays the middle
// band of its three (33 to 65 %).
TEST(GamePlayScenario, ATimedLevelsRewardIsLoggedPaidAndShownAlike) {
    testsupport::TempFolder dir;
    Transcript run(dir.Path().string(), "MainMenu");
    // One second goes with the first frame and 44 with the wait: 90 - 1 - 44 = 45.
    run.Do({"set GameManager.CurrentLevel 3", "load GamePlay", "frames 1", "set PlayerController.hitPoints 1000000",
            "setpref coins 1000", "wait 44"});
    EXPECT_EQ(run.Answer("text Timer_txt"), "00:45");
    const auto won = run.Do({"set GameManager.Objectives 1", "call GameManager.TaskComplete"});
    EXPECT_TRUE(Has(won, "log info Reward # 0-> 110 Coins")) << Transcript::Joined(won);
    EXPECT_TRUE(Has(won, "log info Reward # 1-> 2 Other")) << Transcript::Joined(won);
    EXPECT_EQ(run.Answer("pref coins"), "1110") << "the coins reward and nothing for the other";
    run.Do({"wait 2"});
    EXPECT_EQ(run.Answer("active LevelComplete"), "true");
    EXPECT_EQ(run.Answer("text RewardCoinsText"), "110");
    nlohmann::json state = run.State();
    EXPECT_EQ(state["GameController"]["TimePerct"], 50.0);
    EXPECT_EQ(state["GameController"]["rewardCoins"], 110);
    // Runs on past the dialog: 1000 + 110 must still be the balance, so showing the reward does
    // not pay it again.
    run.Do({"wait 3"});
    EXPECT_EQ(run.Answer("pref coins"), "1110") << "paid once";
}
