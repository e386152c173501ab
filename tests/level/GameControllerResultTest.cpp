// The level timer, the level check and the result: count-down display, the
// objectives against the tasks, the won and lost outcomes in their order, the
// rewards and the coins they pay, the save counter and the unlock, and one
// outcome per level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

#include "LevelSceneFixture.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Preferences.h"
#include "state/SaveLoad.h"

using namespace leveltest;
using engine::LogLevel;

namespace {

constexpr const char* kRepeatedLoss = "Game loose being called multiple times !";

// Runs frames until the k-th timer tick has happened (the first is in frame 1).
void RunTicks(int ticks) { Engine::RunFrames(1 + 60 * (ticks - 1)); }

// Picks the reward lines in the order they were logged. rfind with position 0 can only match at
// the start of the text, so a line that mentions a reward further in is left out.
std::vector<std::string> RewardLines(const engine::LogCapture& capture) {
    std::vector<std::string> lines;
    for (const auto& line : capture.Lines())
        if (line.text.rfind("Reward # ", 0) == 0) lines.push_back(line.text);
    return lines;
}

int CountOf(const std::vector<std::string>& items, const std::string& item) {
    return static_cast<int>(std::count(items.begin(), items.end(), item));
}

// Gives a level a time limit by splitting the seconds: 91 becomes 1 minute 31 seconds. The level
// counts from 1 and its entry must already exist, because the index is not checked and 0 would
// wrap to a huge one. Tests that read the clock call it before they run a frame, since the first
// tick already comes in frame 1.
void Timed(GameController& gc, int level, int seconds) {
    Level_Data& L = gc.Levels[static_cast<size_t>(level - 1)];
    L.isTimeBased = true;
    L.Minutes = seconds / 60;
    L.Seconds = seconds % 60;
}

}  // namespace

TEST_F(LevelScene, TimerShowsMinutesAndSecondsTurnsRedForTheLastFifteenAndLosesAtZero) {
    struct Case {
        // The limit is in seconds. The first tick takes one off at once, so after k ticks the
        // label shows limit - k: 17 s reads 00:16 after tick 1 and 00:00 after tick 17.
        int limit, ticks;
        std::string shown;
        bool red, countDown, lost;
    };
    // 16 and 15 stand on the two sides of the change to red. At 0 the label stays red but the
    // count-down object is already off, because the loss has taken over. A limit of 3600 never
    // shows as 60:00, since the first tick makes it 59:59.
    const Case cases[] = {
        {91, 1, "01:30", false, false, false}, {17, 1, "00:16", false, false, false},
        {17, 2, "00:15", true, true, false},   {17, 16, "00:01", true, true, false},
        {17, 17, "00:00", true, false, true},  {3600, 1, "59:59", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " s, tick " + std::to_string(c.ticks));
        // The last case expects no lost sound right after a case that lost, so each case needs a
        // state of its own. The log capture starts after the reset and before the scene is built,
        // so its counts belong to this case alone.
        FreshProcess();
        engine::LogCapture lines;
        Build();
        Timed(Controller(), 1, c.limit);
        RunTicks(c.ticks);
        const engine::Text* label = TextOf("Timer_txt");
        EXPECT_EQ(label->text, c.shown);
        EXPECT_EQ(label->color == engine::Color::Red(), c.red);
        EXPECT_EQ(Active("CountDown"), c.countDown);
        EXPECT_EQ(GameManager::Instance().IsLost(), c.lost);
        EXPECT_EQ(lines.Count(LogLevel::Info, "dead"), c.lost ? 1 : 0);
        EXPECT_EQ(CountOf(sounds, "lost"), c.lost ? 1 : 0);
    }
}

TEST_F(LevelScene, TimeRunningOutPlaysTheLostResult) {
    Build();
    Timed(Controller(), 1, 5);
    RunTicks(5);  // 00:00 in frame 241, at 4 s
    ASSERT_TRUE(GameManager::Instance().IsLost());
    EXPECT_TRUE(Active("ReasonObject"));
    EXPECT_EQ(TextOf("GameOverText")->text, "Out of time") << "the count-down's own reason, not the zombies'";
    EXPECT_EQ(Named("GameOverLogo")->GetComponent<engine::Image>()->sprite, "hourglass");
    EXPECT_FALSE(Active("Music"));
    EXPECT_FALSE(Active("healthSlider"));
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    // 89 frames and then one more make 90, which is 1.5 s at 60 frames a second. Looking on both
    // sides of the last frame catches a delay that is off by a single frame.
    Engine::RunFrames(89);
    EXPECT_FALSE(Active("LevelFailed"));
    Engine::Step();  // GameLooseDelay 1.5 s after the loss
    EXPECT_TRUE(Active("LevelFailed"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "loos up here"));
    // The time scale drops to 0 another 120 frames, or 2 s, after the dialog, so 3.5 s after the
    // loss. Tests that wait 4 s after a loss rely on this sum.
    Engine::RunFrames(119);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Engine::Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(TextOf("Timer_txt")->text, "00:00") << "the cancelled timer shows its last value";
}

TEST_F(LevelScene, APausedTimerNeitherCountsNorRefreshes) {
    GameController& gc = Build();
    Timed(gc, 1, 30);
    Engine::Step();
    ASSERT_EQ(gc.LevelTime, 29.0f);
    GameManager::Instance().PauseTimer();
    EXPECT_TRUE(gc.TimerPaused);
    // A marker that any refresh would overwrite. The number alone could not tell, since a paused
    // timer that still redrew its label would write the same 00:29 again.
    TextOf("Timer_txt")->text = "stale";
    RunSeconds(5);
    EXPECT_EQ(gc.LevelTime, 29.0f);
    EXPECT_EQ(TextOf("Timer_txt")->text, "stale");
    GameManager::Instance().ResumeTimer();
    RunSeconds(1);
    EXPECT_EQ(gc.LevelTime, 28.0f);
    EXPECT_EQ(TextOf("Timer_txt")->text, "00:28");
}

TEST_F(LevelScene, ObjectivesAdvanceWithEachTaskWhateverTheirNumber) {
    struct Case {
        int objectives;
        // After the opening step and after each of level 1's three tasks:
        std::vector<int> finishCount;
        std::vector<std::string> markers;  // '1' = finish point active
        std::vector<int> instruction;      // objective whose text is shown
    };
    // The finish count goes up by one per task and stops at the number of objectives, while the
    // markers go on: with 2 objectives the second task switches the last marker off and the text
    // stays on objective 2. With 5, the third task wins the level while marker 4 is lit, and
    // objective 5 is never reached.
    const Case cases[] = {
        {2, {1, 2, 2, 2}, {"10", "01", "00", "00"}, {1, 2, 2, 2}},
        {3, {1, 2, 3, 3}, {"100", "010", "001", "000"}, {1, 2, 3, 3}},
        {5, {1, 2, 3, 4}, {"10000", "01000", "00100", "00010"}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.objectives) + " objectives");
        FreshProcess();
        GameController& gc = Open({.objectives = c.objectives});
        for (size_t step = 0; step < 4; ++step) {
            SCOPED_TRACE("after " + std::to_string(step) + " tasks");
            if (step > 0) GameManager::Instance().TaskComplete();
            EXPECT_EQ(gc.GetFinishCount(), c.finishCount[step]);
            std::string markers;
            for (int k = 1; k <= c.objectives; ++k) markers += Active("Finish1_" + std::to_string(k)) ? '1' : '0';
            EXPECT_EQ(markers, c.markers[step]);
            EXPECT_EQ(TextOf("InstructionText")->text, "Level 1 objective " + std::to_string(c.instruction[step]));
            EXPECT_EQ(gc.ObjectivesLeft, 3 - static_cast<int>(step));
        }
        EXPECT_EQ(CountOf(sounds, "won"), 1);
    }
}

TEST_F(LevelScene, WinningPlaysTheResultInOrderAndAdvancesTheSave) {
    // The unlock rises only when the stored level equals the level won, so without this 1 the
    // journal would lack its last line.
    platform::Preferences::SetInt("Currentlevel", 1);
    GameController& gc = Open({}, [](GameController& g) {
        Timed(g, 1, 60);
        g.Levels[0].GiveReward = true;
        g.Levels[0].RewardLevels = {{0, 100, {{RewardTypes::Coins, 50}}}};
    });
    std::vector<std::string> journal;
    // Log lines and engine events go into one list, which lets the test check the order of a
    // reward line against a sound. Both are hooked up after Open, so nothing from the scene's
    // start gets in.
    int sink = engine::Debug::AddSink([&](LogLevel, std::string_view text) { journal.emplace_back(text); });
    engine::Events::AddListener([&](std::string_view kind, std::string_view detail) {
        journal.push_back(std::string(kind) + " " + std::string(detail));
    });
    // With 60 s on the clock the last fifteen seconds have not come, so the count-down is switched
    // on by hand. Otherwise the later check that the win switches it off would prove nothing.
    gc.SFX_Elements.CountDown->SetActive(true);
    const std::string before = SaveFileText();

    GameManager& gm = GameManager::Instance();
    gm.TaskComplete();
    gm.TaskComplete();
    EXPECT_TRUE(journal.empty()) << "tasks left: the level goes on";
    gm.TaskComplete();
    // The unlock is stored in the same step as the save, not after the win delay.
    EXPECT_EQ(journal, (std::vector<std::string>{"Reward # 0-> 50 Coins", "sound won", "here us =2"}));
    EXPECT_FALSE(Active("Music"));
    EXPECT_TRUE(gc.TimerPaused);
    EXPECT_FALSE(Active("CountDown"));
    EXPECT_EQ(SaveData::Instance->Level2, 2);
    EXPECT_NE(SaveFileText(), before);
    EXPECT_EQ(nlohmann::json::parse(SaveFileText())["Level2"], 2);
    EXPECT_EQ(platform::Preferences::GetInt("Currentlevel"), 2);
    EXPECT_EQ(platform::Preferences::GetInt("coins"), 50) << "the coins reward is paid";

    const float timeLeft = gc.LevelTime;
    Engine::RunFrames(59);
    EXPECT_FALSE(Active("LevelComplete"));
    Engine::Step();  // GameWinDelay: 1 s
    EXPECT_TRUE(Active("LevelComplete"));
    EXPECT_FALSE(Active("FinalComplete"));
    EXPECT_EQ(TextOf("RewardCoinsText")->text, "50");
    EXPECT_EQ(journal.back(), "here us =2");
    Engine::RunFrames(119);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    Engine::Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(gc.LevelTime, timeLeft) << "the timer stopped with the result";
    EXPECT_FALSE(Active("LevelFailed"));
    EXPECT_EQ(Errors(), 0);
    // The sink writes into journal, a local of this test, so it has to go before the test returns.
    // A later log line would otherwise write to a list that no longer exists.
    engine::Debug::RemoveSink(sink);
}

TEST_F(LevelScene, LosingShowsTheReasonThenTheFailedDialogAndLeavesTheSave) {
    platform::Preferences::SetInt("Currentlevel", 1);
    Open();
    const std::string before = SaveFileText();
    GameManager::Instance().GameLoose(0);
    EXPECT_FALSE(Active("healthSlider"));
    EXPECT_FALSE(Active("Music"));
    EXPECT_TRUE(Active("ReasonObject"));
    EXPECT_EQ(Named("GameOverLogo")->GetComponent<engine::Image>()->sprite, "skull");
    EXPECT_EQ(TextOf("GameOverText")->text, "Eaten");
    EXPECT_EQ(sounds.back(), "lost");
    RunSeconds(1.5);
    EXPECT_TRUE(Active("LevelFailed"));
    RunSeconds(2);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_FALSE(Active("LevelComplete"));
    EXPECT_EQ(SaveFileText(), before);
    EXPECT_EQ(SaveData::Instance->Level2, 1);
    EXPECT_EQ(platform::Preferences::GetInt("Currentlevel"), 1);
}

TEST_F(LevelScene, TheGameOverReasonIsShownOnlyWhenAskedForAndPresent) {
    struct Case {
        bool reasonBased;
        int states, reasonIndex;
        bool shown;
        std::string error;
    };
    // Index 0 of 1 exists. Index 0 of 0, index 1 of 1 and index -1 do not: they cover an empty
    // list and the values just past both ends, and each costs one error line. With reasonBased
    // off, nothing is shown and nothing is reported.
    const Case cases[] = {
        {true, 1, 0, true, ""},
        {false, 1, 0, false, ""},
        {true, 0, 0, false, "Game over reason for index 0 does not exist !"},
        {true, 1, 1, false, "Game over reason for index 1 does not exist !"},
        {true, 1, -1, false, "Game over reason for index -1 does not exist !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("reason " + std::to_string(c.reasonIndex) + " of " + std::to_string(c.states));
        FreshProcess();
        engine::LogCapture lines;
        Open({}, [&](GameController& gc) {
            gc.ReasonBased = c.reasonBased;
            gc.States.resize(static_cast<size_t>(c.states));
        });
        GameManager::Instance().GameLoose(c.reasonIndex);
        EXPECT_EQ(Active("ReasonObject"), c.shown);
        EXPECT_EQ(Faults(lines), c.error.empty() ? 0 : 1);
        if (!c.error.empty()) {
            EXPECT_TRUE(lines.Contains(LogLevel::Error, c.error));
        }
        EXPECT_EQ(sounds.back(), "lost") << "the lost outcome goes on";
    }
}

TEST_F(LevelScene, TheUnlockedLevelPreferenceRisesOnlyForTheLastUnlockedLevel) {
    struct Case {
        int level, storedBefore;
        std::string dialog;
        int storedAfter;
    };
    // The stored value goes up by one only if it equals the level just won and a next level
    // exists. Level 1 with 1 stored gives 2; with 3 stored it stays 3. Level 3 is the last one, so
    // 3 stays 3 and the final dialog opens instead.
    const Case cases[] = {
        {1, 1, "LevelComplete", 2},
        {1, 3, "LevelComplete", 3},   // a level passed before
        {1, 0, "LevelComplete", 0},   // absent: reads 0
        {3, 3, "FinalComplete", 3},   // the last playable level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", Currentlevel " + std::to_string(c.storedBefore));
        FreshProcess();
        engine::LogCapture lines;
        // Zero is left unstored, so the read meets an absent key. The cases before it leave 2 and
        // 3 behind, so the preferences must start empty for each case.
        if (c.storedBefore) platform::Preferences::SetInt("Currentlevel", c.storedBefore);
        GameManager::Instance().CurrentLevel = c.level;
        Open();
        GameManager::Instance().Objectives = 1;
        GameManager::Instance().TaskComplete();
        RunSeconds(1);
        EXPECT_TRUE(Active(c.dialog));
        EXPECT_FALSE(Active(c.dialog == "LevelComplete" ? "FinalComplete" : "LevelComplete"));
        EXPECT_EQ(platform::Preferences::GetInt("Currentlevel"), c.storedAfter);
        EXPECT_EQ(lines.ContainsText("here us ="), c.storedAfter != c.storedBefore);
    }
}

TEST_F(LevelScene, AWinAdvancesOnlyTheCurrentModesCounterAndOnlyFromTheLevelWon) {
    struct Case {
        int mode, counter;
        bool written;
    };
    // Level 2 is won in every case. A counter of 2 rises to 3; 5 is already ahead and 1 has not
    // reached this level, so both stay. Modes 0 and 6 lie outside the five modes, so no counter
    // belongs to them and the save is not written.
    const Case cases[] = {{1, 2, true}, {2, 2, true}, {3, 2, true}, {4, 2, true}, {5, 2, true},
                          {2, 5, false}, {2, 1, false}, {0, 2, false}, {6, 2, false}};
    const char* names[] = {"Level", "Level2", "level3", "level4", "level5"};
    // Hands out pointers into the record, so one list serves both for setting the values and for
    // reading them back. Mode m uses entry m - 1: mode 2 is Level2.
    auto counters = [](SaveData& save) {
        return std::array<int32_t*, 5>{&save.Level, &save.Level2, &save.level3, &save.level4, &save.level5};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", counter " + std::to_string(c.counter));
        FreshProcess();
        GameManager::Instance().CurrentLevel = 2;
        Open();
        SaveData& save = *SaveData::Instance;
        save.Modes = c.mode;
        // All five start at the level won, so a win that moved a wrong mode's counter would show
        // up as a 3.
        for (int32_t* field : counters(save)) *field = 2;
        if (c.mode >= 1 && c.mode <= 5) *counters(save)[static_cast<size_t>(c.mode - 1)] = c.counter;
        // The fields above were changed in memory only, so the file can differ from this text
        // later only if the win itself saves.
        const std::string before = SaveFileText();

        GameManager::Instance().Objectives = 1;
        GameManager::Instance().TaskComplete();
        EXPECT_EQ(SaveFileText() != before, c.written);
        std::array<int, 5> expected{2, 2, 2, 2, 2};
        if (c.mode >= 1 && c.mode <= 5) expected[static_cast<size_t>(c.mode - 1)] = c.counter + (c.written ? 1 : 0);
        for (size_t m = 0; m < 5; ++m) EXPECT_EQ(*counters(save)[m], expected[m]) << names[m];
        // A win that saves nothing leaves the values set above in memory alone, so the file does
        // not hold them and there is nothing to read back.
        if (!c.written) continue;

        // What was written reads back as an untouched record with the same values.
        engine::LogCapture lines;
        // A new default record goes in first, so that the values checked below must come from the
        // file. The reference save belongs to the record replaced here, which is why the checks go
        // through Instance.
        SaveData::Instance = std::make_unique<SaveData>();
        SaveLoad::LoadProgress();
        EXPECT_EQ(Faults(lines), 0);
        for (size_t m = 0; m < 5; ++m) EXPECT_EQ(*counters(*SaveData::Instance)[m], expected[m]) << names[m];
        EXPECT_EQ(SaveData::Instance->Modes, c.mode);
    }
}

TEST_F(LevelScene, RewardBandsPayByTheShareOfTimeLeft) {
    using RT = RewardTypes;
    struct Case {
        std::string name;
        int limit;
        float timeLeft;  // < 0: as the level started
        std::vector<Reward_Data> bands;
        // Share of the time left, timeLeft * 100 / limit: 90 of 120 s gives 75. A level without a
        // limit counts as 100.
        float percent;
        std::vector<std::string> lines;
        int paid;  // coins credited and shown on the dialogs
        std::string fault;  // an error line, or "" for none
        // Coins owned before the win. The last case starts 10 below the 32-bit limit and earns 50,
        // so the balance stops at the limit while the dialog still shows 50.
        int balanceBefore = 0;
    };
    // Bands are {from, to, rewards} in percent, both ends included. If several hold the share, the
    // last one pays: 75 lies in 0 to 80 and in 70 to 100, so 30 coins are paid, not 10 and not 40.
    // The number after # is the entry's place in the paying band, counted from 0.
    const std::vector<Case> cases = {
        {"the band holding 75 %", 120, 90,
         {{0, 49, {{RT::Coins, 10}, {RT::Other, 1}}}, {50, 79, {{RT::Coins, 20}, {RT::Other, 2}}},
          {80, 100, {{RT::Coins, 30}, {RT::Other, 3}}}},
         75, {"Reward # 0-> 20 Coins", "Reward # 1-> 2 Other"}, 20, ""},
        {"overlapping bands: the last match pays", 120, 90,
         {{0, 80, {{RT::Coins, 10}}}, {70, 100, {{RT::Coins, 30}}}}, 75, {"Reward # 0-> 30 Coins"}, 30, ""},
        {"untimed: full time left", 120, -1,
         {{0, 99, {{RT::Coins, 10}}}, {100, 100, {{RT::Coins, 70}}}}, 100, {"Reward # 0-> 70 Coins"}, 70, ""},
        {"no limit at all counts as full time", 0, -1, {{100, 100, {{RT::Coins, 40}}}}, 100,
         {"Reward # 0-> 40 Coins"}, 40, ""},
        {"band edges are inclusive", 100, 50, {{0, 49, {{RT::Coins, 1}}}, {50, 50, {{RT::Coins, 2}}}}, 50,
         {"Reward # 0-> 2 Coins"}, 2, ""},
        // Without a band for the share there is nothing to count: no reward, and no fault of the data.
        {"no band matches", 120, 90, {{0, 10, {{RT::Coins, 10}}}}, 75, {}, 0, ""},
        {"a kind the game does not know is skipped", 120, 90,
         {{0, 100, {{RT::Other, 5}, {static_cast<RT>(7), 9}}}}, 75, {"Reward # 0-> 5 Other"}, 0, ""},
        {"every coins reward is paid, other rewards only told", 120, 90,
         {{0, 100, {{RT::Coins, 15}, {RT::Other, 4}, {RT::Coins, 25}}}}, 75,
         {"Reward # 0-> 15 Coins", "Reward # 1-> 4 Other", "Reward # 2-> 25 Coins"}, 40, ""},
        // The paying band says how many rewards there are; an earlier match short of one is reported.
        {"a matching band short of an entry is reported and skipped", 120, 90,
         {{0, 100, {{RT::Coins, 10}}}, {50, 100, {{RT::Coins, 99}, {RT::Other, 1}}}}, 75,
         {"Reward # 0-> 99 Coins", "Reward # 1-> 1 Other"}, 99,
         "Reward at Index->1 has not been defined for Reward band->0 of Level->1 in the inspector !"},
        {"the paying band has no rewards", 120, 90, {{0, 100, {}}}, 75, {}, 0,
         "No rewards have been defined in the inspector !"},
        {"a negative coins reward takes nothing away", 120, 90, {{0, 100, {{RT::Coins, -20}, {RT::Coins, 30}}}}, 75,
         {"Reward # 0-> -20 Coins", "Reward # 1-> 30 Coins"}, 30,
         "Coins reward at Index->0 of Level->1 is negative; nothing is paid. Check it in the inspector !"},
        {"the balance stops at the largest 32-bit value", 120, 90, {{0, 100, {{RT::Coins, 50}}}}, 75,
         {"Reward # 0-> 50 Coins"}, 50, "", INT32_MAX - 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshProcess();
        engine::LogCapture lines;
        platform::Preferences::SetInt("coins", c.balanceBefore);
        GameController& gc = Open({}, [&](GameController& g) {
            g.Levels[0].Minutes = c.limit / 60;
            g.Levels[0].Seconds = c.limit % 60;
            g.Levels[0].GiveReward = true;
            g.Levels[0].RewardLevels = c.bands;
        });
        // Setting the clock by hand once the scene is open fixes the share without running ticks.
        // It has to happen before the win below, which works out the reward from it. A negative
        // timeLeft keeps the full time the level started with.
        if (c.timeLeft >= 0) gc.LevelTime = c.timeLeft;
        GameManager::Instance().Objectives = 1;
        GameManager::Instance().TaskComplete();
        EXPECT_EQ(RewardLines(lines), c.lines);
        EXPECT_EQ(gc.GetTimePerct(), c.percent);
        EXPECT_EQ(Faults(lines), c.fault.empty() ? 0 : 1);
        if (!c.fault.empty()) {
            EXPECT_TRUE(lines.Contains(LogLevel::Error, c.fault));
        }
        // Added in 64 bits, because 2147483637 + 50 does not fit in 32 and signed overflow is
        // undefined. The minimum then gives 2147483647.
        const int64_t expected = std::min<int64_t>(int64_t{c.balanceBefore} + c.paid, INT32_MAX);
        EXPECT_EQ(platform::Preferences::GetInt("coins"), expected);
        EXPECT_EQ(gc.GetRewardCoins(), c.paid);
        EXPECT_EQ(sounds.back(), "won") << "the won outcome goes on";
        RunSeconds(1);
        EXPECT_TRUE(Active("LevelComplete"));
        EXPECT_EQ(TextOf("RewardCoinsText")->text, std::to_string(c.paid));
    }
}

TEST_F(LevelScene, TheRewardCountComesFromThePayingBandWhateverTheLevelNumber) {
    // Level 3 with two bands of different lengths: no band is read by the level's position.
    struct Case {
        float timeLeft;
        std::vector<std::string> lines;
        int paid;
    };
    // Of 60 s, 15 left is 25 percent and falls in the first band, with one reward; 45 left is 75
    // percent and falls in the second, with two. Level 3 sits at position 2, past the end of a
    // list of two bands, so using it as a band index would fail here.
    const Case cases[] = {
        {15, {"Reward # 0-> 5 Coins"}, 5},
        {45, {"Reward # 0-> 7 Coins", "Reward # 1-> 2 Other"}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeLeft) + " s of 60 left");
        FreshProcess();
        engine::LogCapture lines;
        GameManager::Instance().CurrentLevel = 3;
        GameController& gc = Open({}, [](GameController& g) {
            g.Levels[2].Minutes = 1;
            g.Levels[2].GiveReward = true;
            g.Levels[2].RewardLevels = {{0, 49, {{RewardTypes::Coins, 5}}},
                                        {50, 100, {{RewardTypes::Coins, 7}, {RewardTypes::Other, 2}}}};
        });
        gc.LevelTime = c.timeLeft;
        GameManager::Instance().Objectives = 1;
        GameManager::Instance().TaskComplete();
        EXPECT_EQ(RewardLines(lines), c.lines);
        EXPECT_EQ(Faults(lines), 0);
        EXPECT_EQ(platform::Preferences::GetInt("coins"), c.paid);
        RunSeconds(1);
        EXPECT_TRUE(Active("FinalComplete")) << "level 3 is the tiny scene's last";
        EXPECT_EQ(TextOf("RewardCoinsTextFinal")->text, std::to_string(c.paid));
    }
}

TEST_F(LevelScene, ThePlayerAtZeroHitPointsLosesOnceThenWarnsEveryFrame) {
    struct Case {
        std::string how;
        // frames is how many run after the death, warnings how many reports find the level already
        // lost. Setting the points to 0 gives 10 reports: the first loses and 9 warn. Damage adds
        // the death routine's own report, so one loses and 10 warn.
        int frames, warnings;
    };
    // The death routine reports once more on top of the per-frame check.
    const Case cases[] = {{"damage", 10, 10}, {"hit points set to 0", 10, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FreshProcess();
        engine::LogCapture lines;
        Open();
        Engine::Step();  // the character's own first frame
        if (c.how == "damage")
            Player(0)->ApplyDamage(150);
        else
            Player(0)->hitPoints = 0;
        Engine::RunFrames(c.frames);
        EXPECT_EQ(lines.Count(LogLevel::Info, "dead"), 1);
        EXPECT_EQ(lines.Count(LogLevel::Warning, kRepeatedLoss), c.warnings);
        EXPECT_EQ(platform::Device::VibrationCount(), 1);
        EXPECT_EQ(CountOf(sounds, "lost"), 1);
        EXPECT_FALSE(Active("healthSlider"));
        RunSeconds(4);
        EXPECT_TRUE(Active("LevelFailed"));
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // 4 s are 240 frames, each adding one warning, although the time scale reaches 0 after 3.5
        // s: frames go on while game time stands still.
        EXPECT_EQ(lines.Count(LogLevel::Warning, kRepeatedLoss), c.warnings + 240) << "frozen, the check still runs";
    }
}

// A level has one outcome. What is reported after it (the player dying after
// the win, a kill after the loss, a second win) is told in the log and changes
// nothing: no second result, dialog, sound, reward or vibration.
TEST_F(LevelScene, DyingAfterTheWinChangesNothing) {
    Open({}, [](GameController& g) {
        g.Levels[0].GiveReward = true;
        g.Levels[0].RewardLevels = {{0, 100, {{RewardTypes::Coins, 25}}}};
    });
    Engine::Step();
    GameManager& gm = GameManager::Instance();
    for (int i = 0; i < 3; ++i) gm.TaskComplete();
    // Half a second falls inside the 1 s win delay, so the level is won but its dialog is not yet
    // open when the player dies.
    RunSeconds(0.5);
    Player(0)->ApplyDamage(150);
    EXPECT_FALSE(gm.IsLost());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level->1 is already won: the loss reported now changes nothing."));
    RunSeconds(5);
    EXPECT_TRUE(Active("LevelComplete"));
    EXPECT_FALSE(Active("LevelFailed"));
    EXPECT_FALSE(Active("ReasonObject"));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(CountOf(sounds, "won"), 1);
    EXPECT_EQ(CountOf(sounds, "lost"), 0);
    EXPECT_EQ(RewardLines(log).size(), 1u);
    EXPECT_EQ(platform::Preferences::GetInt("coins"), 25);
    EXPECT_EQ(platform::Device::VibrationCount(), 0);
    EXPECT_FALSE(log.ContainsText("dead"));
    EXPECT_FALSE(log.ContainsText("loos up here"));
    EXPECT_EQ(SaveData::Instance->Level2, 2);
    EXPECT_EQ(nlohmann::json::parse(SaveFileText())["Level2"], 2);
}

TEST_F(LevelScene, ATaskAfterTheLossChangesNothing) {
    Open();
    GameManager& gm = GameManager::Instance();
    gm.GameLoose(0);
    gm.TaskComplete();
    EXPECT_EQ(gm.Objectives, 3) << "the level's tasks stay as the loss left them";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level->1 is already lost: the task reported now changes nothing."));
    RunSeconds(4);
    EXPECT_TRUE(Active("LevelFailed"));
    EXPECT_EQ(CountOf(sounds, "lost"), 1);
    EXPECT_EQ(CountOf(sounds, "won"), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "loos up here"), 1);
    EXPECT_EQ(platform::Device::VibrationCount(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(LevelScene, ASecondWinChangesNothing) {
    platform::Preferences::SetInt("Currentlevel", 1);
    GameController& gc = Open({}, [](GameController& g) {
        g.Levels[0].GiveReward = true;
        g.Levels[0].RewardLevels = {{0, 100, {{RewardTypes::Coins, 30}}}};
    });
    GameManager& gm = GameManager::Instance();
    for (int i = 0; i < 3; ++i) gm.TaskComplete();
    const std::string afterFirst = SaveFileText();
    gm.TaskComplete();  // tasks already at 0
    gc.OnLevelCheck(0);  // as the console may ask
    // The level check is asked for directly here, so it has to refuse by itself and cannot lean on
    // the refusal in TaskComplete. Each logs its own line, which shows that both were reached.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level->1 is already won: the task reported now changes nothing."));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Level->1 is already won: the level check asked for now changes nothing."));
    EXPECT_EQ(CountOf(sounds, "won"), 1);
    EXPECT_EQ(RewardLines(log).size(), 1u);
    EXPECT_EQ(SaveFileText(), afterFirst);
    RunSeconds(4);
    EXPECT_EQ(SaveData::Instance->Level2, 2);
    EXPECT_EQ(platform::Preferences::GetInt("Currentlevel"), 2);
    EXPECT_EQ(platform::Preferences::GetInt("coins"), 30) << "paid once";
    EXPECT_EQ(TextOf("RewardCoinsText")->text, "30");
    EXPECT_EQ(log.Count(LogLevel::Info, "here us =2"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(LevelScene, LeavingTheSceneEndsTheWaitingResultButKeepsTheSaveAndTheUnlock) {
    platform::Preferences::SetInt("Currentlevel", 1);
    Open();
    GameManager& gm = GameManager::Instance();
    for (int i = 0; i < 3; ++i) gm.TaskComplete();
    gm.GameLoose(0);
    // A scene with a single plain object, so a dialog or a frozen clock seen after the change
    // could only come from the level that was left.
    Engine::RegisterScene("Elsewhere", [] { Engine::CreateObject("Nothing"); });
    Engine::LoadScene("Elsewhere");
    // Longer than the 1 s win delay plus the 2 s until the freeze. A result still waiting would by
    // now have set the time scale to 0 in the new scene.
    RunSeconds(5);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(log.ContainsText("loos up here"));
    EXPECT_EQ(Named("LevelComplete"), nullptr);
    // Left long before the win delay ended: the level map must still show the next level open.
    EXPECT_EQ(nlohmann::json::parse(SaveFileText())["Level2"], 2);
    EXPECT_EQ(platform::Preferences::GetInt("Currentlevel"), 2);
}
