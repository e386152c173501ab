// Hit locations, the head-shot award and the kill step on the game's own
// zombie body; the zombie health bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/GamePlayManager.h"
#include "combat/HEALTHCANVAS.h"
#include "combat/LevelManager.h"
#include "combat/LocationDamage.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/PhysicsBody.h"
#include "platform/kit/AI.h"
#include "platform/kit/MinimapMarker.h"
#include "platform/kit/PointSound.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "support/CombatArena.h"

using namespace engine;

namespace {

// Hits single body parts of a zombie and checks what follows for its hit points, the coins, the
// kill counters, the sounds, the pop-ups and the health bar. Walker builds the zombie, From gives
// the attacker's position, and ApplyDamage on one part starts the chain under test. Results are
// then read back from the zombie, from static counters and from the stored preferences. Those
// statics and preferences are shared by the whole process, so several tests rely on them starting
// at zero. Most effects are read straight after the hit; Engine::Step runs only where a later
// frame matters.
struct Body {
    SceneObject* root;
    kit::NpcHealth* health;
    LocationDamage* head;
    LocationDamage* torso;
    LocationDamage* legs;
};

// The lookups go by part name, so the zombie from the arena must have parts called Head, Torso and
// Legs. The default spot puts it ten units up the z axis.
Body Walker(Vec3 feet = {0, 0, 10}) {
    SceneObject* z = arena::Zombie(feet);
    return {z, z->GetComponent<kit::NpcHealth>(), arena::In<LocationDamage>(z, "Head"),
            arena::In<LocationDamage>(z, "Torso"), arena::In<LocationDamage>(z, "Legs")};
}

// Attacker `distance` units straight in front of the part.
Vec3 From(const LocationDamage* part, float distance) {
    // Stepping back along z matches the {0, 0, 1} hit direction the tests pass, so the shot
    // travels from this point towards the part.
    return part->sceneObject()->GetPosition() - Vec3{0, 0, distance};
}

int Coins() { return platform::Preferences::GetInt("coins"); }

struct Scaled {
    const char* name;
    bool isPlayer;
    bool isExplosion;
    float multiplier;
    float damage;
    // Hit points lost, after any scaling: 40 * 2.5 = 100 or 40 * 0.6 = 24 for the player, the
    // plain 40 for the others.
    float taken;
};

class Multipliers : public ::testing::TestWithParam<Scaled> {};

TEST_P(Multipliers, OnlyThePlayersHitsAreScaledForTheLocation) {
    const Scaled& c = GetParam();
    Body z = Walker();
    // Enough to survive the largest case, 100, so the drop in hit points equals the damage taken
    // and is not cut short by death.
    z.health->hitPoints = 500;
    z.torso->damageMultiplier = c.multiplier;
    z.torso->ApplyDamage(c.damage, {0, 0, 1}, From(z.torso, 5), nullptr, c.isPlayer, c.isExplosion);
    EXPECT_FLOAT_EQ(500 - z.health->hitPoints, c.taken);
}

INSTANTIATE_TEST_SUITE_P(LocationDamage, Multipliers,
                         ::testing::Values(Scaled{"PlayerOnStrongPart", true, false, 2.5f, 40, 100},
                                           Scaled{"PlayerOnWeakPart", true, false, 0.6f, 40, 24},
                                           Scaled{"DamageZone", false, false, 2.5f, 40, 40},
                                           Scaled{"Blast", false, true, 2.5f, 40, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Shot {
    const char* name;
    const char* part;
    // The limit itself is outside: 14.9 earns the head-shot, 15.0 does not.
    float distance;
    bool isExplosion;
    float damage;
    bool clip;  // the part keeps its head-shot clip
    int headShots;
    // Expected balance from an empty purse: 50 for a kill, 150 for a kill that is also a
    // head-shot, 0 if the zombie lives.
    int coins;
};

class HeadShots : public ::testing::TestWithParam<Shot> {};

TEST_P(HeadShots, CountOnlyForAKillingPlayerHitThroughAHeadFromInsideFifteenUnits) {
    const Shot& c = GetParam();
    Body z = Walker();
    LocationDamage* part = arena::In<LocationDamage>(z.root, c.part);
    // The clip takes part in deciding what counts: the same killing hit through the head without
    // one pays only the 50 for the kill.
    if (!c.clip) part->headShot.clear();
    // Player and explosion are opposites here, so each row is either a player's shot or a blast,
    // never both or neither.
    part->ApplyDamage(c.damage, {0, 0, 1}, From(part, c.distance), nullptr, !c.isExplosion, c.isExplosion);
    EXPECT_EQ(GamePlayManager::HeadShoots, c.headShots);
    EXPECT_EQ(Coins(), c.coins);
    // This static flag tells of the last hit for the whole class, unlike headShotState, which
    // belongs to one part.
    EXPECT_EQ(LocationDamage::head, c.headShots > 0);
    EXPECT_EQ(arena::Below(z.root, "Hundred")->ownActive(), c.headShots > 0);
}

INSTANTIATE_TEST_SUITE_P(LocationDamage, HeadShots,
                         ::testing::Values(Shot{"KillFromJustInside", "Head", 14.9f, false, 1000, true, 1, 150},
                                           Shot{"KillFromExactlyFifteen", "Head", 15.0f, false, 1000, true, 0, 50},
                                           Shot{"KillByBlastUpClose", "Head", 2.0f, true, 1000, true, 0, 50},
                                           Shot{"HitThatDoesNotKill", "Head", 5.0f, false, 10, true, 0, 0},
                                           Shot{"KillThroughHeadWithoutClip", "Head", 5.0f, false, 1000, false, 0, 50},
                                           Shot{"KillThroughTorso", "Torso", 5.0f, false, 1000, true, 0, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LocationDamage, HeadShotKillPaysFiftyThenAHundredAndCountsBoth) {
    Body z = Walker();
    // Starting above zero shows that both payments add to the stored balance: 1000 + 50 = 1050,
    // then 1050 + 100 = 1150.
    platform::Preferences::SetInt("coins", 1000);
    GamePlayManager::TotalEnimes = 4;
    GameManager::Instance().Objectives = 3;
    z.head->ApplyDamage(1000, {0, 0, 1}, From(z.head, 3), nullptr, true, false);
    EXPECT_EQ(z.health->hitPoints, 0.0f);
    // GiveCoins holds the balance after that object's own payment, not the amount paid, so the two
    // values reveal the order of the credits.
    EXPECT_EQ(z.health->GiveCoins, 1050) << "the kill step credits first";
    EXPECT_EQ(z.head->GiveCoins, 1150);
    EXPECT_EQ(Coins(), 1150);
    EXPECT_EQ(GamePlayManager::Totalkills, 1);
    EXPECT_EQ(GamePlayManager::HeadShoots, 1);
    EXPECT_EQ(GamePlayManager::TotalEnimes, 3);
    EXPECT_EQ(GameManager::Instance().Objectives, 2);
    // Has to stop the test when it fails, because back() on an empty history is undefined.
    ASSERT_FALSE(kit::PointSound::History().empty());
    const auto& played = kit::PointSound::History().back();
    EXPECT_EQ(played.clip, "head_shot");
    EXPECT_EQ(played.position, z.head->sceneObject()->GetPosition());
    EXPECT_FLOAT_EQ(played.volume, 0.6f);
    EXPECT_FLOAT_EQ(played.spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(played.maxDistance, 500.0f);
}

TEST(LocationDamage, KillStepRetagsTheCorpseShowsItsPopUpsAndLowersEveryCounter) {
    Body z = Walker();
    LevelManager::levelEnemies = 2;
    LevelManager::TotalEneimes = 5;
    // Fetched before the kill because the component goes away on the next frame; after the Step
    // below this pointer must not be used, which is why the last check looks it up again.
    auto* marker = z.root->GetComponent<kit::MinimapMarker>();
    z.torso->ApplyDamage(1000, {0, 0, 1}, From(z.torso, 3), nullptr, true, false);
    EXPECT_EQ(z.root->tag, "") << "the zombie's own object keeps its tag";
    for (const char* part : {"Body", "Head", "Torso", "Legs", "Hundred"})
        EXPECT_EQ(arena::Below(z.root, part)->tag, "no") << part;
    EXPECT_TRUE(z.health->fifty->ownActive());
    EXPECT_TRUE(z.root->GetChild(1)->ownActive());
    // Hiding is immediate, while removal waits for a frame.
    EXPECT_FALSE(marker->shown());
    EXPECT_EQ(LevelManager::levelEnemies, 1);
    EXPECT_EQ(LevelManager::TotalEneimes, 4);
    EXPECT_FALSE(z.root->GetComponent<kit::AI>()->enabled());
    Engine::Step();
    EXPECT_EQ(z.root->GetComponent<kit::MinimapMarker>(), nullptr) << "the marker removed itself";
}

// Only the hit that kills counts: shooting a corpse in the head was worth 100
// coins a shot before, whatever killed it.
TEST(LocationDamage, AHitOnACorpseCountsNoHeadShotAndPaysNothing) {
    struct Case {
        const char* killedBy;
        bool isPlayer, isExplosion;
        const char* part;
        int headShotsAtDeath;
    };
    const Case cases[] = {
        {"player through the torso", true, false, "Torso", 0},
        {"blast", false, true, "Torso", 0},
        {"player through the head", true, false, "Head", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.killedBy);
        // Every case expects exactly one kill, so counters and coins from the previous case have
        // to go first.
        ProcessState::ResetAll();
        Body z = Walker();
        LocationDamage* killer = arena::In<LocationDamage>(z.root, c.part);
        killer->ApplyDamage(1000, {0, 0, 1}, From(killer, 3), nullptr, c.isPlayer, c.isExplosion);
        ASSERT_EQ(GamePlayManager::Totalkills, 1);
        ASSERT_EQ(GamePlayManager::HeadShoots, c.headShotsAtDeath);
        const int coinsAtDeath = Coins();
        // Enabling the part again clears headShotState. Without this, the case killed through the
        // head could pass merely because that part had already counted.
        z.head->SetEnabled(false);
        z.head->SetEnabled(true);  // even a head part that has not counted yet
        for (int shot = 0; shot < 3; ++shot) z.head->ApplyDamage(1000, {0, 0, 1}, From(z.head, 3), nullptr, true, false);
        EXPECT_EQ(GamePlayManager::HeadShoots, c.headShotsAtDeath);
        EXPECT_EQ(GamePlayManager::Totalkills, 1) << "one death, one kill step";
        EXPECT_EQ(Coins(), coinsAtDeath);
        EXPECT_FALSE(z.head->headShotState);
    }
}

TEST(LocationDamage, HeadShotStateClearsWhenThePartIsEnabledAgain) {
    Body z = Walker();
    z.head->ApplyDamage(1000, {0, 0, 1}, From(z.head, 3), nullptr, true, false);
    ASSERT_TRUE(z.head->headShotState);
    z.head->SetEnabled(false);
    z.head->SetEnabled(true);
    EXPECT_FALSE(z.head->headShotState);
    EXPECT_FALSE(LocationDamage::head);
}

// Chance 0 has to come first: nothing resets the clock or the player between the rounds, so bullet
// time begun by chance 1 would still be running when 0 is checked.
TEST(LocationDamage, SlowMotionChanceOfOneAlwaysStartsBulletTimeAndZeroAlmostNever) {
    kit::PlayerController* player = arena::Player();
    for (float chance : {0.0f, 1.0f}) {
        // A fixed seed makes the draw repeatable, so the zero case cannot fail now and then.
        Random::Seed(7);
        Body z = Walker();
        z.root->GetComponent<kit::AI>()->SetTarget(player);
        z.head->sloMoKillChance = chance;
        z.head->ApplyDamage(1000, {0, 0, 1}, From(z.head, 3), nullptr, true, false);
        EXPECT_EQ(player->bulletTimeActive(), chance == 1.0f) << chance;
        EXPECT_EQ(Time::timeScale() < 1.0f, chance == 1.0f) << chance;
    }
}

TEST(LocationDamage, PartWithoutItsZombieSaysSoOnEveryHitAndDealsNothing) {
    Body z = Walker();
    z.torso->AIComponent = nullptr;
    LogCapture log;
    const char* text =
        "<color=red>LocationDamage:</color> NPC body part hit without reference to its main AI script component, "
        "please set reference in inspector.";
    z.torso->ApplyDamage(1000, {0, 0, 1}, From(z.torso, 3), nullptr, true, false);
    z.torso->ApplyDamage(1000, {0, 0, 1}, From(z.torso, 3), nullptr, false, true);
    // Two hits, one from the player and one from a blast, give two messages: the warning is not
    // limited to the first.
    EXPECT_EQ(log.Count(LogLevel::Info, text), 2);
    EXPECT_EQ(z.health->hitPoints, 100.0f);
    EXPECT_EQ(GamePlayManager::Totalkills, 0);
}

TEST(LocationDamage, CoinsStopAtTheLargestBalanceInsteadOfWrapping) {
    Body z = Walker();
    // The kill's 50 still fits and leaves INT32_MAX - 70. The head-shot's 100 would overshoot by
    // 30, so the balance stops at INT32_MAX.
    platform::Preferences::SetInt("coins", INT32_MAX - 120);
    z.head->ApplyDamage(1000, {0, 0, 1}, From(z.head, 3), nullptr, true, false);
    EXPECT_EQ(z.health->GiveCoins, INT32_MAX - 70);
    EXPECT_EQ(Coins(), INT32_MAX);
}

TEST(LocationDamage, CountersSetToTheirLimitsStayThereInsteadOfOverflowing) {
    Body z = Walker();
    // Counters that go down start at the minimum and those that go up at the maximum, so one
    // head-shot kill pushes all five against their limits.
    GamePlayManager::TotalEnimes = INT32_MIN;
    LevelManager::levelEnemies = INT32_MIN;
    LevelManager::TotalEneimes = INT32_MIN;
    GamePlayManager::Totalkills = INT32_MAX;
    GamePlayManager::HeadShoots = INT32_MAX;
    z.head->ApplyDamage(1000, {0, 0, 1}, From(z.head, 3), nullptr, true, false);
    EXPECT_EQ(GamePlayManager::TotalEnimes, INT32_MIN);
    EXPECT_EQ(LevelManager::levelEnemies, INT32_MIN);
    EXPECT_EQ(LevelManager::TotalEneimes, INT32_MIN);
    EXPECT_EQ(GamePlayManager::Totalkills, INT32_MAX);
    EXPECT_EQ(GamePlayManager::HeadShoots, INT32_MAX);
}

TEST(LocationDamage, LivingZombieStopsTouchingACorpseItWalksInto) {
    arena::Floor();
    // The player stands beyond the corpse, at z 14 against 3, so the living zombie starting at 0
    // has the body in its way.
    arena::Player({0, 1, 14});
    Body living = Walker({0, 0, 0});
    Body dead = Walker({0, 0, 3});
    dead.torso->ApplyDamage(1000, {0, 0, 1}, From(dead.torso, 3), nullptr, false, false);
    auto* legs = living.legs->sceneObject()->GetComponent<Collider>();
    // True once the living zombie's legs ignore at least one of the corpse's three part colliders;
    // which one it meets first does not matter.
    auto ignoredWithCorpse = [&] {
        for (const char* part : {"Legs", "Torso", "Head"})
            if (Physics::World().IsCollisionIgnored(legs->id(), arena::In<Collider>(dead.root, part)->id()))
                return true;
        return false;
    };
    EXPECT_FALSE(ignoredWithCorpse());
    // Polls frame by frame and stops at the first ignored pair, with 600 frames as the limit so
    // that a zombie that never arrives fails the test instead of hanging it.
    for (int i = 0; i < 600 && !ignoredWithCorpse(); ++i) Engine::Step();
    EXPECT_TRUE(ignoredWithCorpse());
}

// The pair is the published hit points and the expected fill: 100 / 200 = 0.5, while 250 is over
// the top and stays at 1.
class HealthBar : public ::testing::TestWithParam<std::pair<float, float>> {};

TEST_P(HealthBar, FillsWithThePublishedHitPointsFullAtTwoHundred) {
    SceneObject* bar;
    HEALTHCANVAS* canvas;
    {
        BuildScope scope;
        bar = Engine::CreateObject("ZombieHealth");
        canvas = bar->AddComponent<HEALTHCANVAS>();
        canvas->healthfill = bar->AddComponent<Image>();
    }
    // No zombie is built in this test, so nothing overwrites the value before the canvas reads it
    // during the step.
    kit::NpcHealth::hipointhalthbar = GetParam().first;
    Engine::Step();
    EXPECT_FLOAT_EQ(canvas->maxhealth, GetParam().first);
    EXPECT_FLOAT_EQ(canvas->healthfill->fillAmount(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(LocationDamage, HealthBar,
                         ::testing::Values(std::pair{100.0f, 0.5f}, std::pair{0.0f, 0.0f}, std::pair{250.0f, 1.0f}));

// A corpse used to publish its 0 every frame, emptying the bar while others still fought.
TEST(LocationDamage, OnlyLivingZombiesPublishTheirHitPointsAndADeathEmptiesTheBarOnce) {
    Body first = Walker({-3, 0, 10});
    Body second = Walker({3, 0, 10});
    first.health->hitPoints = 40;
    second.health->hitPoints = 70;
    Engine::Step();
    // Both zombies write the same static in one frame, 40 and then 70, so only the later value
    // remains.
    EXPECT_FLOAT_EQ(kit::NpcHealth::hipointhalthbar, 70.0f) << "the last to run wins";
    second.torso->ApplyDamage(1000, {0, 0, 1}, From(second.torso, 3), nullptr, false, false);
    // Read without a step in between: the kill itself writes the 0.
    EXPECT_FLOAT_EQ(kit::NpcHealth::hipointhalthbar, 0.0f) << "the death itself";
    for (int frame = 0; frame < 3; ++frame) {
        Engine::Step();
        // The survivor's 40 replaces that 0 on the next frame and must hold for three, which a
        // corpse publishing after it would break.
        EXPECT_FLOAT_EQ(kit::NpcHealth::hipointhalthbar, 40.0f) << "frame " << frame;
    }
    first.torso->ApplyDamage(1000, {0, 0, 1}, From(first.torso, 3), nullptr, false, false);
    Engine::RunFrames(3);
    // With both dead no one writes any more, so the 0 from the last death remains.
    EXPECT_FLOAT_EQ(kit::NpcHealth::hipointhalthbar, 0.0f) << "nobody left standing: the bar stays empty";
}

}  // namespace
