// The real GamePlay scene played through the console: zombies come in waves,
// the player shoots them dead or is bitten to death, and the level is won or
// lost by that play alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "combat/LocationDamage.h"
#include "level/GameTutorial.h"
#include "content/ZombieMode.h"
#include "content/Zombies.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/HealthPickup.h"
#include "platform/prefs/Preferences.h"
#include "support/TempFolder.h"

using engine::Engine;
using engine::SceneObject;

namespace {

class Play {
public:
    explicit Play(const std::string& dataDir, std::vector<std::string> before = {}) {
        app::ConsoleOptions options;
        options.dataDir = dataDir;
        options.scene = "GamePlay";
        options.seed = 11;
        console_ = std::make_unique<app::Console>(options, out_);
        // Settings for the level go in first, then the scene opens again with them.
        if (!before.empty()) {
            for (const std::string& c : before) console_->Execute(c);
            console_->Execute("load GamePlay");
            console_->Execute("frames 1");
        }
    }
    std::vector<std::string> Do(const std::string& command) {
        const size_t from = out_.str().size();
        console_->Execute(command);
        std::vector<std::string> lines;
        std::istringstream in(out_.str().substr(from));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    nlohmann::json State() {
        auto lines = Do("state");
        return lines.size() == 1 ? nlohmann::json::parse(lines[0].substr(2)) : nlohmann::json();
    }
    int Coins() { return platform::Preferences::GetInt("coins"); }

    // Shoots at the nearest living head, a frame between shots, and stops
    // right after the shot that makes `kills` zombies dead in all. The zombies come in out of sight
    // (on level 1 slowly, under the tutorial's slow motion), so it may take a while.
    void ShootHeadsUntil(int kills) {
        for (int attempt = 0; attempt < 8000; ++attempt) {
            for (const std::string& line : Do("shoot Head"))
                ASSERT_TRUE(line.rfind("! ", 0) != 0 || line.rfind("! the weapon", 0) == 0) << line;
            if (State()["GamePlayManager"]["Totalkills"] >= kills) return;
            Do("frames 1");
        }
        FAIL() << "still not " << kills << " kills";
    }

private:
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
};

std::vector<SceneObject*> LivingZombies() {
    std::vector<SceneObject*> out;
    for (auto* z : Engine::FindAll<kit::NpcHealth>())
        if (!z->dead()) out.push_back(z->sceneObject());
    return out;
}

// Which of the variant's markers each object stands on (-1: none): the enemy
// markers, or the pick-up spots beside the player.
std::vector<int> MarkersOf(const std::vector<SceneObject*>& objects, const std::string& kind = "EnemySpawn") {
    std::vector<int> found;
    for (SceneObject* o : objects) {
        int at = -1;
        for (int k = 0; k < 40; ++k) {
            SceneObject* marker = Engine::Find(kind + std::to_string(k));
            if (marker && engine::Vec3::Distance(marker->GetPosition(), o->GetPosition()) < 1e-3f) at = k;
        }
        found.push_back(at);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A drum's blast through the zombie's torso: no player, no head-shot, a kill step like any other death.
void Blast(SceneObject* zombie) {
    for (LocationDamage* part : zombie->GetComponentsInChildren<LocationDamage>()) {
        part->ApplyDamage(10000, {0, 0, 1}, part->sceneObject()->GetPosition(), nullptr, false, true);
        return;
    }
}

std::vector<SceneObject*> Pickups() {
    std::vector<SceneObject*> out;
    for (auto* p : Engine::FindAll<kit::HealthPickup>()) out.push_back(p->sceneObject());
    return out;
}

TEST(ZombieModeScenario, LevelOneIsWonByShootingItsThreeZombies) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string());
    play.Do("frames 2");
    EXPECT_EQ(MarkersOf(LivingZombies()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(MarkersOf(Pickups(), "PickupSpawn"), std::vector<int>{0});
    nlohmann::json state = play.State();
    EXPECT_EQ(state["GamePlayManager"]["TotalEnimes"], 2);
    EXPECT_EQ(state["LevelManager"]["levelEnemies"], 3);
    const int coinsBefore = play.Coins();

    play.ShootHeadsUntil(3);
    state = play.State();
    EXPECT_EQ(state["GamePlayManager"]["Totalkills"], 3);
    EXPECT_EQ(state["GamePlayManager"]["TotalEnimes"], -1);
    EXPECT_EQ(state["GameManager"]["Objectives"], 0);
    EXPECT_EQ(state["GameManager"]["GameStatus"], nullptr);
    const int headShots = state["GamePlayManager"]["HeadShoots"];
    EXPECT_GT(headShots, 0) << "zombies this close die of head-shots";
    // The untimed level's time bonus comes on top: its band for 100 % pays 120.
    const int bonus = state["GameController"]["rewardCoins"];
    EXPECT_EQ(bonus, 120);
    EXPECT_EQ(play.Coins() - coinsBefore, 50 * 3 + 100 * headShots + bonus);
    EXPECT_EQ(play.Do("shoot Head"), std::vector<std::string>{"! nothing to aim at"});

    play.Do("wait 6");  // a head-shot may have slowed the game for a while
    EXPECT_EQ(play.Do("active LevelComplete"), std::vector<std::string>{"= true"});
    EXPECT_EQ(play.Do("text TotalKillsText"), std::vector<std::string>{"= 3"});
    EXPECT_EQ(play.Do("text RewardCoinsText"), std::vector<std::string>{"= 120"});
    EXPECT_EQ(play.Do("text RewardText"), std::vector<std::string>{"= " + std::to_string((3 + headShots / 2) * 100)});
    EXPECT_EQ(play.State()["SaveData"]["Level2"], 2);
}

TEST(ZombieModeScenario, LevelThreeSendsFourThenOneAtMarkerFourOnTheFrameAfterTheFourthKill) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string(), {"set GameManager.CurrentLevel 3"});
    play.Do("frames 1");
    EXPECT_EQ(MarkersOf(LivingZombies()), (std::vector<int>{0, 1, 2, 3}));
    play.ShootHeadsUntil(4);
    EXPECT_TRUE(LivingZombies().empty()) << "the kill itself brings no one";
    EXPECT_EQ(play.State()["LevelManager"]["levelEnemies"], 0);
    play.Do("frames 1");
    EXPECT_EQ(MarkersOf(LivingZombies()), std::vector<int>{4});
    const auto pickups = MarkersOf(Pickups(), "PickupSpawn");
    ASSERT_FALSE(pickups.empty());
    EXPECT_GE(pickups.back(), 0);
    EXPECT_LE(pickups.back(), 2);
    nlohmann::json state = play.State();
    EXPECT_EQ(state["LevelManager"]["levelEnemies"], 1);
    EXPECT_EQ(state["LevelManager"]["TotalEneimes"], 1);
    EXPECT_EQ(state["GameManager"]["Objectives"], 1);
}

// Level 4 sends four, then the two still owed. A zombie from elsewhere (a
// spawner of its own) dying first puts the wave counter one ahead of the
// wave, so the wave's last two dying in one frame take it to -1: the second
// wave must come all the same, or the level could never be won.
TEST(ZombieModeScenario, TwoZombiesOfAWaveDyingInOneFrameDoNotStallTheLevel) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string(), {"set GameManager.CurrentLevel 4"});
    play.Do("set PlayerController.hitPoints 1000000");
    play.Do("frames 1");
    ASSERT_EQ(LivingZombies().size(), 4u);
    SceneObject* stranger = Engine::Clone(content::ZombieTemplate(content::ZombieKindNamed("Walker")),
                                               content::kVariantSpot + engine::Vec3{25, 0, 25}, {});
    play.Do("frames 1");
    Blast(stranger);
    play.ShootHeadsUntil(3);
    nlohmann::json state = play.State();
    ASSERT_EQ(state["LevelManager"]["levelEnemies"], 1);
    const std::vector<SceneObject*> lastTwo = LivingZombies();
    ASSERT_EQ(lastTwo.size(), 2u);
    for (SceneObject* z : lastTwo) Blast(z);  // between two frames: the same frame for the game
    state = play.State();
    EXPECT_EQ(state["LevelManager"]["levelEnemies"], -1);
    EXPECT_EQ(state["GameManager"]["Objectives"], 1) << "one task is still owed";

    play.Do("frames 1");
    EXPECT_EQ(LivingZombies().size(), 1u) << "the wave still owed comes";
    play.ShootHeadsUntil(6);
    play.Do("wait 6");
    EXPECT_EQ(play.Do("active LevelComplete"), std::vector<std::string>{"= true"});
    EXPECT_EQ(play.State()["GameManager"]["Objectives"], 0);
}

TEST(ZombieModeScenario, ZombiesLeftAloneBiteThePlayerToDeathAndTheLevelIsLost) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string());
    play.Do("frames 2");
    const float start = play.State()["PlayerController"]["hitPoints"];
    EXPECT_EQ(start, 100.0f);
    bool bitten = false, lost = false;
    // They come in out of sight, round the farm's buildings, under the tutorial's slow motion.
    for (int second = 0; second < 240 && !lost; ++second) {
        for (const std::string& line : play.Do("wait 1")) {
            bitten = bitten || line == "event sound zombie_bite";
            lost = lost || line == "log info dead";
        }
    }
    EXPECT_TRUE(bitten);
    ASSERT_TRUE(lost);
    nlohmann::json state = play.State();
    EXPECT_EQ(state["GameManager"]["GameStatus"], "Loose");
    EXPECT_EQ(state["PlayerController"]["hitPoints"], 0.0);
    EXPECT_EQ(state["GamePlayManager"]["Totalkills"], 0);
    play.Do("wait 2");
    EXPECT_EQ(play.Do("active LevelFailed"), std::vector<std::string>{"= true"});
}

// The first wave left alone for 30 seconds, the player kept standing with
// hit points to spare, as the console's state shows it every tenth of a second.
struct StandingStill {
    int mostInReach = 0;     // zombies biting at once
    float narrowest = 1e9f;  // between two zombies' bodies, while two or more hunt
    float damage = 0;        // taken in all
};

StandingStill StandStill(int level) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string(), {"set GameManager.CurrentLevel " + std::to_string(level)});
    constexpr float kPlenty = 100000;
    play.Do("set PlayerController.hitPoints " + std::to_string(kPlenty));
    StandingStill seen;
    for (int tick = 0; tick < 300; ++tick) {
        play.Do("frames 6");
        const nlohmann::json state = play.State();
        const nlohmann::json& pack = state["ZombiePack"];
        seen.mostInReach = std::max(seen.mostInReach, pack["inReach"].get<int>());
        if (pack["hunting"].get<int>() >= 2) seen.narrowest = std::min(seen.narrowest, pack["closestGap"].get<float>());
        seen.damage = kPlenty - state["PlayerController"]["hitPoints"].get<float>();
    }
    return seen;
}

// The whole first wave (and from level 10 the horde that follows the
// player's arrival) bites at once from all sides, no two overlapping, and the
// same stand costs more the later the level.
TEST(ZombieModeScenario, AWaveLeftAloneSurroundsThePlayerAndBitesHarderInLaterLevels) {
    std::vector<float> damage;
    for (int level : {2, 10, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const StandingStill seen = StandStill(level);
        EXPECT_EQ(seen.mostInReach, 4 + content::HordeFor(level));
        EXPECT_GT(seen.narrowest, 0.0f);
        damage.push_back(seen.damage);
    }
    EXPECT_LT(damage[0], damage[1]);
    EXPECT_LT(damage[1], damage[2]);
    EXPECT_GT(damage[2], damage[0] * 1.5f) << "level 20 presses far harder than level 2";
}

// In the later levels the zombies come close enough that a head-shot counts:
// every kill by a shot to the head is one.
TEST(ZombieModeScenario, HeadShotsCountInTheLaterLevels) {
    for (int level : {10, 20}) {
        SCOPED_TRACE("level " + std::to_string(level));
        testsupport::TempFolder dir;
        Play play(dir.Path().string(), {"set GameManager.CurrentLevel " + std::to_string(level)});
        play.Do("frames 2");
        play.ShootHeadsUntil(level + 2);
        const nlohmann::json state = play.State();
        EXPECT_EQ(state["GamePlayManager"]["Totalkills"], level + 2);
        EXPECT_EQ(state["GamePlayManager"]["HeadShoots"], level + 2);
    }
}

TEST(ZombieModeScenario, ShopKeysChooseTheStartingWeaponAndTheGunsCarried) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string(), {"setpref SelectedGun 3", "setpref Gun2 1"});
    EXPECT_EQ(play.State()["PlayerController"]["currentWeapon"], 5);
    EXPECT_EQ(play.Do("call WeaponRack.SelectWeapon 4"), std::vector<std::string>{"= true"});
    EXPECT_EQ(play.Do("call WeaponRack.SelectWeapon 6"), std::vector<std::string>{"= false"});
    EXPECT_EQ(play.State()["PlayerController"]["currentWeapon"], 4);
}

TEST(ZombieModeScenario, AimAndShootAnswerWhenThereIsNothingToAimAt) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string());
    play.Do("frames 2");
    EXPECT_EQ(play.Do("aim Nobody"), std::vector<std::string>{"! nothing to aim at"});
    EXPECT_EQ(play.Do("shoot Crate"), std::vector<std::string>{"! nothing to aim at"});
    EXPECT_EQ(play.Do("aim"), std::vector<std::string>{"! usage: aim NAME"});
    EXPECT_TRUE(play.Do("aim Torso").empty());
    EXPECT_EQ(play.Do("shoot Torso"), std::vector<std::string>{"event sound shot_pistol"})
        << "a shot, and nothing printed for it but its sound";
}

// The first level's tutorial is one of its three tasks: its panel put away,
// the task counts three game seconds later, and two kills finish the level
// with the tutorial counted once.
TEST(ZombieModeScenario, TheTutorialLevelIsWonByPlayWithTheTutorialsTaskCountedOnce) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string());
    play.Do("frames 2");
    EXPECT_EQ(play.Do("active Instruction1"), std::vector<std::string>{"= true"});
    EXPECT_EQ(play.State()["GameManager"]["Objectives"], 3);

    EXPECT_TRUE(play.Do("tap InstructionOk1").empty());
    play.Do("wait 2.8");
    EXPECT_EQ(play.State()["GameManager"]["Objectives"], 3) << "the tutorial has not reported yet";
    EXPECT_EQ(play.Do("active Instruction1"), std::vector<std::string>{"= false"}) << "no panel comes after it";
    auto finished = play.Do("wait 0.4");
    nlohmann::json state = play.State();
    EXPECT_EQ(state["GameManager"]["Objectives"], 2) << "the tutorial";
    EXPECT_EQ(state["GameTutorial"]["x"], 2);
    for (const std::string& line : finished) EXPECT_EQ(line.find("changes nothing"), std::string::npos) << line;

    play.ShootHeadsUntil(2);
    state = play.State();
    EXPECT_EQ(state["GamePlayManager"]["Totalkills"], 2);
    EXPECT_EQ(state["GameManager"]["Objectives"], 0);
    EXPECT_EQ(state["GameManager"]["GameStatus"], nullptr);
    EXPECT_EQ(LivingZombies().size(), 1u) << "the level's third zombie was not needed";
    auto after = play.Do("wait 6");
    for (const std::string& line : after) EXPECT_EQ(line.find("changes nothing"), std::string::npos) << line;
    EXPECT_EQ(play.Do("active LevelComplete"), std::vector<std::string>{"= true"});
    EXPECT_EQ(play.Do("text TotalKillsText"), std::vector<std::string>{"= 2"});
    EXPECT_EQ(play.State()["SaveData"]["Level2"], 2);
    EXPECT_EQ(play.Do("tap InstructionOk1"), std::vector<std::string>{"! no active button InstructionOk1"});
}

// The pause dialog over the tutorial: the panel under it cannot be dismissed,
// the game stays frozen, and after the resume the panel is still there with
// the level back in the tutorial's slow motion.
TEST(ZombieModeScenario, ThePauseDialogCoversTheTutorialPanelAndTheResumeReturnsToItsSlowMotion) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string());
    play.Do("frames 2");
    EXPECT_EQ(play.State()["timeScale"].get<float>(), GameTutorial::kReadingScale)
        << "the panel is read in slow motion";
    EXPECT_EQ(play.Do("tap PauseButton"), std::vector<std::string>{"! PauseButton is covered by Instruction1"})
        << "the HUD is hidden under the panel";
    play.Do("key back");  // Escape pauses over it
    play.Do("frames 1");
    ASSERT_EQ(play.Do("active PauseMenu"), std::vector<std::string>{"= true"});
    const std::vector<std::string> refused = play.Do("tap InstructionOk1");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].rfind("! InstructionOk1 is covered by ", 0), 0u) << refused[0];
    EXPECT_EQ(play.State()["timeScale"], 0.0);
    play.Do("wait 5");
    EXPECT_EQ(play.Do("active Instruction1"), std::vector<std::string>{"= true"}) << "still up, nothing dismissed";
    play.Do("ad close");  // the pause's interstitial, if one had loaded
    EXPECT_TRUE(play.Do("tap ResumeButton").empty());
    play.Do("frames 1");
    EXPECT_EQ(play.State()["timeScale"].get<float>(), GameTutorial::kReadingScale);
    EXPECT_TRUE(play.Do("tap InstructionOk1").empty());
    EXPECT_EQ(play.State()["timeScale"], 1.0);
    play.Do("wait 3.1");
    EXPECT_EQ(play.State()["GameManager"]["Objectives"], 2) << "the tutorial's task, once it was put away";
}

// Reading the first panel for half a minute costs no hit points: the level
// waits in the tutorial's slow motion, and runs at full speed once it is put away.
TEST(ZombieModeScenario, APlayerReadingTheTutorialIsNotOverrunMeanwhile) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string());
    play.Do("frames 2");
    play.Do("wait 30");
    nlohmann::json state = play.State();
    EXPECT_EQ(state["PlayerController"]["hitPoints"], 100.0);
    EXPECT_LT(state["time"].get<double>(), 7.0) << "game time went at the reading pace";
    EXPECT_TRUE(play.Do("tap InstructionOk1").empty());
    EXPECT_EQ(play.State()["timeScale"], 1.0);
}

// A player who wins by three kills before putting the tutorial away: the
// panel dismissed after the win reports a task that changes nothing.
TEST(ZombieModeScenario, TheTutorialLevelWonByKillsBeforeTheTutorialEndsIsWonOnce) {
    testsupport::TempFolder dir;
    Play play(dir.Path().string());
    play.Do("frames 2");
    play.ShootHeadsUntil(3);
    EXPECT_EQ(play.State()["GameManager"]["Objectives"], 0);
    EXPECT_TRUE(play.Do("tap InstructionOk1").empty());
    bool toldLate = false;
    for (const std::string& line : play.Do("wait 3"))
        toldLate = toldLate || line == "log info Level->1 is already won: the task reported now changes nothing.";
    EXPECT_TRUE(toldLate);
    nlohmann::json state = play.State();
    EXPECT_EQ(state["GameTutorial"]["x"], 2);
    EXPECT_EQ(state["GameManager"]["Objectives"], 0);
    play.Do("wait 3");
    EXPECT_EQ(play.Do("active LevelComplete"), std::vector<std::string>{"= true"});
    EXPECT_EQ(play.State()["SaveData"]["Level2"], 2) << "won once";
}

}  // namespace
