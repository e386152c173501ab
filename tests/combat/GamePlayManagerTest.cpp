// The zombie mode: guns from the shop, the starting weapon, the score's reset,
// the mode template and the level variant with its retry record, the HUD.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat/GamePlayManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "support/CombatArena.h"

using namespace engine;

namespace {

// Variant i builds an object named "Variant<i>"; the manager places set 2 at `at`.
struct Mode {
    // The component under test. It hangs on the holder object, whose rotation the mode template is
    // expected to take.
    GamePlayManager* manager;
    SceneObject* at;
};

// Builds a manager with its set 2, its marker and its seven HUD texts, but runs no frame. Set-up
// happens in the next Engine::Step, so a test can still change the save record, the retry state or
// the lists in between. Sets 1 and 3 stay empty unless the test fills them. A save record is made
// here when there is none, so a test that wants none has to drop it after this call.
Mode ZombieMode(int variants = 3) {
    if (!SaveData::Instance) SaveData::Instance = std::make_unique<SaveData>();
    BuildScope scope;
    SceneObject* holder = Engine::CreateObject("GamePlayManager");
    // A turn other than the default, so that a mode template left unrotated would fail the
    // comparison of rotations. For the same reason pos2 and the marker are two different places
    // away from the origin.
    holder->rotation = Quat::Euler(0, 30, 0);
    auto* m = holder->AddComponent<GamePlayManager>();
    m->pos2 = {0, 0, -5};
    SceneObject* at = Engine::CreateObject("spwanpostion2");
    at->position = {7, 0, 7};
    m->spwanpostion2 = at;
    for (int i = 0; i < variants; ++i) {
        const std::string name = "Variant" + std::to_string(i);
        // The name is captured by value: the builder runs during a later step, when this loop's
        // string is long gone.
        m->Spawnlevels2.emplace_back(name, [name] { return Engine::CreateObject(name); });
    }
    auto make = [](const char* n) {
        auto* t = Engine::CreateObject(n)->AddComponent<Text>();
        return Ref<Text>(t);
    };
    // The kills, head shots and reward each have two texts, a plain one and a "faild" one. The
    // reward test reads some of each kind.
    m->RemainingCoins = make("RemainingCoins");
    m->Headshoottext = make("Headshoottext");
    m->HeadshoottextFaild = make("HeadshoottextFaild");
    m->TotalKillsText = make("TotalKillsText");
    m->TotalKillsTextfaild = make("TotalKillsTextfaild");
    m->RewardText = make("RewardText");
    m->RewardTextfaild = make("RewardTextfaild");
    return {m, at};
}

// The object is called "Mode2" while its key is "mode2", and the tests look for the former. A
// registration outlasts its test, so a test that needs the template absent must register nullptr
// over it.
void RegisterModeTemplate() {
    Engine::RegisterTemplate("mode2", [] { return Engine::CreateObject("Mode2"); });
}

// Null means that nothing of that name was placed, which is how the tests prove that a set-up
// stopped early.
SceneObject* Placed(const std::string& name) { return Engine::Find(name); }

// One state of the shop's stored keys, with the weapon expected in hand and the guns expected on
// the rack after set-up.
struct Armoury {
    const char* name;
    std::vector<std::pair<const char*, int>> prefs;
    // SelectedGun n from 0 to 7 starts on entry n + 2, so 3 gives entry 5. With no key stored the
    // start is entry 2, and a number outside that range leaves the kit's entry 0.
    int startEntry;
    std::vector<int> carried;  // entries beyond the kit's own that are carried
};

class Guns : public ::testing::TestWithParam<Armoury> {};

// Entries 0 and 1 belong to the kit, so the shop's Gun k sits at entry k + 2: Gun2 is entry 4.
// Entry 2 is carried in every case, even with no key stored.
TEST_P(Guns, ShopKeysArmThePlayerAtCreation) {
    const Armoury& c = GetParam();
    // Stored before the step that arms the player; a key written after it would come too late for
    // this test.
    for (auto [key, value] : c.prefs) platform::Preferences::SetInt(key, value);
    kit::PlayerController* player = arena::Player();
    RegisterModeTemplate();
    ZombieMode();
    auto* weapons = player->sceneObject()->GetComponentInChildren<kit::WeaponRack>();
    Engine::Step();
    EXPECT_EQ(weapons->currentWeapon, c.startEntry);
    std::vector<int> carried;
    for (int e = 2; e < static_cast<int>(weapons->weaponList.size()); ++e)
        if (weapons->IsCarried(e)) carried.push_back(e);
    // Comparing whole lists catches a gun carried without being owned as well as one that is
    // missing.
    EXPECT_EQ(carried, c.carried);
    EXPECT_TRUE(weapons->IsCarried(0)) << "the kit's own entries are never touched";
    EXPECT_FALSE(weapons->IsCarried(1));
}

// The values 8 and -1 lie just outside the valid SelectedGun numbers at either end, and a Gun2 of
// 2 shows that ownership means exactly 1. The case names become part of the test names, so they
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(GamePlayManager, Guns,
                         ::testing::Values(Armoury{"NothingStored", {}, 2, {2}},
                                           Armoury{"SelectedGun3StartsOnEntry5", {{"SelectedGun", 3}}, 5, {2, 5}},
                                           Armoury{"SelectedGun8LeavesTheKitsChoice", {{"SelectedGun", 8}}, 0, {2}},
                                           Armoury{
                                               "SelectedGunNegativeLeavesTheKitsChoice", {{"SelectedGun", -1}}, 0, {2}},
                                           Armoury{"Gun2OwnedCarriesEntry4", {{"Gun2", 1}}, 2, {2, 4}},
                                           Armoury{"Gun2TwoIsNotOwned", {{"Gun2", 2}}, 2, {2}},
                                           Armoury{"EveryGunOwned",
                                                   {{"Gun0", 1},
                                                    {"Gun1", 1},
                                                    {"Gun2", 1},
                                                    {"Gun3", 1},
                                                    {"Gun4", 1},
                                                    {"Gun5", 1},
                                                    {"Gun6", 1},
                                                    {"Gun7", 1},
                                                    {"SelectedGun", 7}},
                                                   9,
                                                   {2, 3, 4, 5, 6, 7, 8, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level is left at its starting value: index 0 is level 1 less one, and the total of 2 is the
// level plus one.
TEST(GamePlayManager, FirstLevelPlacesTemplateZeroAndRecordsItForARetry) {
    RegisterModeTemplate();
    // Scores of 9 and a retry record of 5 are there to be overwritten: without them the zeros
    // expected below could be mere starting values.
    GamePlayManager::HeadShoots = 9;
    GamePlayManager::Totalkills = 9;
    GamePlayManager::Reward = 900;
    GameManager::RandomintForRetry = 5;
    Mode mode = ZombieMode();
    Engine::Step();
    SceneObject* variant = Placed("Variant0");
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->GetPosition(), mode.at->GetPosition());
    EXPECT_EQ(Placed("Variant1"), nullptr);
    EXPECT_EQ(mode.manager->RandomInt2, 0);
    EXPECT_EQ(GameManager::RandomintForRetry, 0);
    EXPECT_EQ(GamePlayManager::TotalEnimes, 2);
    EXPECT_EQ(GamePlayManager::HeadShoots, 0);
    EXPECT_EQ(GamePlayManager::Totalkills, 0);
    SceneObject* modeTemplate = Placed("Mode2");
    ASSERT_NE(modeTemplate, nullptr);
    // The template stands at pos2 with the holder's rotation, while the variant stands at the
    // marker, so a mix-up of the two places would show.
    EXPECT_EQ(modeTemplate->GetPosition(), (Vec3{0, 0, -5}));
    EXPECT_EQ(modeTemplate->GetRotation(), mode.manager->sceneObject()->GetRotation());
    EXPECT_EQ(SaveData::Instance->Modes, 2);
    EXPECT_EQ(GamePlayManager::instance.Get(), mode.manager);
}

// Level 3 on its own would give index 2. The record says 1, so finding Variant1 and no Variant2
// proves that the record won. The total still follows the level: 3 + 1 = 4.
TEST(GamePlayManager, RetryPlacesTheRecordedVariantAndClearsTheRetryFlag) {
    RegisterModeTemplate();
    GameManager::Instance().CurrentLevel = 3;
    GameManager::RandomintForRetry = 1;
    GameManager::isretry = true;
    Mode mode = ZombieMode();
    Engine::Step();
    EXPECT_NE(Placed("Variant1"), nullptr);
    EXPECT_EQ(Placed("Variant2"), nullptr);
    EXPECT_EQ(mode.manager->RandomInt2, 1);
    EXPECT_FALSE(GameManager::isretry);
    EXPECT_EQ(GamePlayManager::TotalEnimes, 4);
}

// Level 9 asks for index 8 of a list of three. The retry record is written only when a placement
// succeeds, so the 2 from before survives.
TEST(GamePlayManager, LevelBeyondTheVariantsPlacesNothingAndKeepsTheOldRetryRecord) {
    RegisterModeTemplate();
    GameManager::Instance().CurrentLevel = 9;
    GameManager::RandomintForRetry = 2;
    GameManager::isretry = false;
    LogCapture log;
    Mode mode = ZombieMode(3);
    Engine::Step();
    EXPECT_TRUE(log.ContainsText("spawnRnadom2: index 8 is out of range of Spawnlevels2 (3 templates)"));
    EXPECT_EQ(mode.manager->RandomInt2, 8) << "the index is stored before the placement fails";
    EXPECT_EQ(GameManager::RandomintForRetry, 2);
    // No variant stands in for the one out of range.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Placed("Variant" + std::to_string(i)), nullptr);
}

// The level plus one would overflow an int here, so the count must stop at INT32_MAX. The index,
// the level less one, still fits and fails the range check like any other.
TEST(GamePlayManager, LargestLevelNumberGivesTheLargestCountAndAPlacementError) {
    RegisterModeTemplate();
    GameManager::Instance().CurrentLevel = INT32_MAX;
    LogCapture log;
    Mode mode = ZombieMode(3);
    Engine::Step();
    EXPECT_EQ(GamePlayManager::TotalEnimes, INT32_MAX);
    EXPECT_EQ(mode.manager->RandomInt2, INT32_MAX - 1);
    EXPECT_TRUE(log.ContainsText("is out of range of Spawnlevels2"));
}

// The two spawn methods are called by hand with no step, so set-up cannot touch the retry state
// first. Both sets are empty and both placements fail; what differs is whether the flag is cleared
// before or after the attempt.
TEST(GamePlayManager, FailedPlacementOfSetOneLeavesTheRetryFlagSet) {
    RegisterModeTemplate();
    Mode mode = ZombieMode(0);
    GameManager::RandomintForRetry = 4;
    GameManager::isretry = true;
    LogCapture log;
    mode.manager->spawnRnadom1();  // set 1 is empty: index 4 fails
    EXPECT_TRUE(GameManager::isretry);
    EXPECT_EQ(mode.manager->RandomInt, 4);
    mode.manager->spawnRnadom2();  // set 2 clears the flag before it places
    EXPECT_FALSE(GameManager::isretry);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "GamePlayManager.spawnRnadom1: index 4 is out of range of Spawnlevels (0 templates); no level "
                        "variant is placed !"),
              1);
}

// Fixes the order of set-up: the score is reset, then the template is built, then the variant is
// placed. A null template stops it at the second stage, so the total is already 2 while the retry
// record keeps its 6.
TEST(GamePlayManager, WithoutTheModeTemplateTheVariantIsNotPlaced) {
    Engine::RegisterTemplate("mode2", nullptr);  // registered by another test of this process: empty it again
    LogCapture log;
    GameManager::RandomintForRetry = 6;
    ZombieMode();
    Engine::Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The object you want to instantiate is null."));
    EXPECT_EQ(Placed("Variant0"), nullptr);
    EXPECT_EQ(GameManager::RandomintForRetry, 6);
    EXPECT_EQ(GamePlayManager::TotalEnimes, 2) << "the score was reset before the template";
}

TEST(GamePlayManager, WithoutASaveRecordNothingIsSetUp) {
    RegisterModeTemplate();
    ZombieMode();
    // Has to follow ZombieMode, which would make a new record, and precede the step that looks for
    // it.
    SaveData::Instance.reset();
    // A number set-up would not produce on this level. If it survives, the missing record stopped
    // set-up before even the score's reset.
    GamePlayManager::TotalEnimes = 17;
    LogCapture log;
    Engine::Step();
    EXPECT_EQ(Placed("Mode2"), nullptr);
    EXPECT_EQ(Placed("Variant0"), nullptr);
    EXPECT_EQ(GamePlayManager::TotalEnimes, 17);
    EXPECT_TRUE(log.ContainsText("no save record"));
}

// A retry with record 3 would be a valid choice among four templates, so Third0 is no fallback for
// a bad index: on level one this set ignores the record. It clears the flag all the same.
TEST(GamePlayManager, SetThreeOnLevelOneAlwaysPlacesTemplateZeroAndSaysSo) {
    RegisterModeTemplate();
    Mode mode = ZombieMode();
    SceneObject* at3 = Engine::CreateObject("spwanpostion3");
    mode.manager->spwanpostion3 = at3;
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Third" + std::to_string(i);
        mode.manager->Spawnlevels3.emplace_back(name, [name] { return Engine::CreateObject(name); });
    }
    GameManager::isretry = true;
    GameManager::RandomintForRetry = 3;
    LogCapture log;
    mode.manager->spawnRnadom3();
    EXPECT_NE(Placed("Third0"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "randomint0"));
    EXPECT_FALSE(GameManager::isretry);
}

// The expected reward is (kills + headShots / 2) * 100 with the half rounded down: 5 kills and 3
// head shots give (5 + 1) * 100 = 600.
struct Score {
    int kills;
    int headShots;
    int reward;
};

class RewardFigure : public ::testing::TestWithParam<Score> {};

// Three steps matter: the first sets up, the second works out the reward after the texts were
// written, and the third shows it. That is why the text still reads "0" when the figure is already
// right.
TEST_P(RewardFigure, KillsPlusHalfTheHeadShotsTimesAHundredShownAFrameLate) {
    RegisterModeTemplate();
    Mode mode = ZombieMode();
    Engine::Step();  // set-up resets the score
    GamePlayManager::Totalkills = GetParam().kills;
    GamePlayManager::HeadShoots = GetParam().headShots;
    Engine::Step();
    EXPECT_EQ(GamePlayManager::Reward, GetParam().reward);
    EXPECT_EQ(mode.manager->RewardText->text, "0") << "the texts show the figure of the frame before";
    Engine::Step();
    EXPECT_EQ(mode.manager->RewardTextfaild->text, std::to_string(GetParam().reward));
    EXPECT_EQ(mode.manager->TotalKillsText->text, std::to_string(GetParam().kills));
    EXPECT_EQ(mode.manager->HeadshoottextFaild->text, std::to_string(GetParam().headShots));
}

// A single head shot is worth nothing, since half of 1 rounds down to 0. The last case would
// overflow both the sum and the product, and the reward must stop at INT32_MAX instead of
// wrapping.
INSTANTIATE_TEST_SUITE_P(GamePlayManager, RewardFigure,
                         ::testing::Values(Score{5, 3, 600}, Score{0, 1, 0}, Score{3, 3, 400}, Score{0, 0, 0},
                                           Score{INT32_MAX, 2, INT32_MAX}));

// With no coins stored the text is "0$". The new amount shows after one step, so the coins are
// read again during play and, unlike the reward, do not lag a frame behind.
TEST(GamePlayManager, HudShowsTheStoredCoinsFollowedByADollarSign) {
    RegisterModeTemplate();
    Mode mode = ZombieMode();
    Engine::Step();
    EXPECT_EQ(mode.manager->RemainingCoins->text, "0$");
    platform::Preferences::SetInt("coins", 1250);
    Engine::Step();
    EXPECT_EQ(mode.manager->RemainingCoins->text, "1250$");
    EXPECT_EQ(mode.manager->Coins, 1250);
}

// The instance is already set when ZombieMode returns, without a step. The step after Destroy is
// needed for the first manager to go. The second does not move up into its place; the next one
// created takes it.
TEST(GamePlayManager, FirstManagerKeepsTheInstanceUntilItIsGone) {
    RegisterModeTemplate();
    Mode first = ZombieMode();
    Mode second = ZombieMode();
    EXPECT_EQ(GamePlayManager::instance.Get(), first.manager);
    Engine::Destroy(first.manager->sceneObject());
    Engine::Step();
    Mode third = ZombieMode();
    EXPECT_EQ(GamePlayManager::instance.Get(), third.manager);
    (void)second;
}

}  // namespace
