// The bot's fight, in a small arena: it acts only through the player's
// input, so the zombie dies of shots fired from a turned camera.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "autoplay/BotRandom.h"
#include "autoplay/Fighter.h"
#include "autoplay/ScreenView.h"
#include "content/Builders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"
#include "platform/input/Input.h"
#include "platform/kit/AI.h"
#include "platform/kit/NpcHealth.h"
#include "support/CombatArena.h"

namespace {

struct Arena {
    kit::PlayerController* player = nullptr;
    autoplay::BotRandom dice;
    autoplay::Fighter fighter{dice};
    autoplay::Screen screen;
    int shots = 0;

    explicit Arena(uint32_t seed = 3) : dice(seed) {
        arena::Floor();
        player = arena::Player({0, 1, 0});
        engine::BuildScope scope;
        player->crosshair = content::Picture("Crosshair", nullptr, {628, 348, 24, 24}, "crosshair");
        player->healthSlider = content::Bar("Health", nullptr, {20, 20, 300, 24}, 0, 100, 100);
    }
    // Seconds of play with the fighter at the controls, looking every third frame.
    void Play(float seconds) {
        const float dt = static_cast<float>(engine::Engine::FixedStep());
        for (int f = 0; f < static_cast<int>(seconds / dt); ++f) {
            if (f % 3 == 0) {
                autoplay::ScreenView::Look(screen, autoplay::Fighter::Eye());
                fighter.See(screen, 3 * dt);
            }
            platform::InputFrame& in = platform::Input::Edit();
            fighter.Drive(in, dt);
            shots += in.fire ? 1 : 0;
            engine::Engine::RunFrames(1);
        }
        platform::Input::Edit() = platform::InputFrame{};
    }
};

TEST(Fighter, TurnsRoundToAZombieThatBitesFromBehindAndShootsItDead) {
    Arena a;
    auto* zombie = arena::Zombie({0, 0, -1.8f})->GetComponent<kit::NpcHealth>();
    a.Play(12);
    EXPECT_TRUE(zombie->dead()) << "the zombie behind the player is found and killed";
    EXPECT_LT(a.fighter.lowest(), 1.0f) << "it bit before it was seen";
    EXPECT_GT(a.fighter.lowest(), 0.0f);
}

// One far off in plain view that will not fall, one biting from behind: the
// bite, not the view, says which to deal with first.
TEST(Fighter, LeavesAFarZombieInViewToTurnOnTheOneBitingFromBehind) {
    Arena a;
    engine::SceneObject* far = arena::Zombie({0, 0, 12});
    far->GetComponent<kit::AI>()->SetEnabled(false);
    far->GetComponent<kit::NpcHealth>()->hitPoints = 1e9f;
    auto* biter = arena::Zombie({0, 0, -1.8f})->GetComponent<kit::NpcHealth>();
    a.Play(12);
    EXPECT_TRUE(biter->dead()) << "the zombie behind the player is found and killed";
    EXPECT_GT(a.fighter.lowest(), 0.0f);
}

// Where the hand lands is spread round the head: backing off from a Runner on
// its heels, now and then the spot it keeps to is one the crosshair never
// crosses, and with nothing under the crosshair it never fires. It has to try
// another spot rather than hold that one for good: whatever the dice, the
// Runner falls.
TEST(Fighter, AHandThatFindsNothingUnderTheCrosshairTriesAnotherSpot) {
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("dice " + std::to_string(seed));
        engine::ProcessState::ResetAll();
        Arena a(seed);
        a.player->hitPoints = 1e9f;
        auto* runner = arena::Zombie({0, 0, 6}, "Runner")->GetComponent<kit::NpcHealth>();
        a.Play(20);
        EXPECT_TRUE(runner->dead());
    }
}

// The fight goes by standing heads and packs only, so the eye looks past
// cover for nothing else.
TEST(Fighter, HeedsStandingHeadsAndPacksAndNothingElseItNotices) {
    using Kind = engine::Shape::Kind;
    struct Case {
        const char* what;
        Kind kind;
        engine::Color color;
        float size, height;
        bool heeded;
    };
    const engine::Color skin(0.45f, 0.6f, 0.4f), coin(1.0f, 0.82f, 0.1f), white = engine::Color::White();
    const Case cases[] = {
        {"a standing head", Kind::Sphere, skin, 0.28f, 0.1f, true},
        {"a crouching head, a little below the eye", Kind::Sphere, skin, 0.28f, -0.5f, true},
        {"a head on the ground", Kind::Sphere, skin, 0.28f, -1.4f, false},
        {"a coin", Kind::Sphere, coin, 0.25f, 0.7f, false},
        {"a ball too big for a head", Kind::Sphere, skin, 0.9f, 0.0f, false},
        {"a health pack", Kind::Box, white, 0.6f, -1.3f, true},
        {"a grey box", Kind::Box, skin, 0.6f, -1.3f, false},
    };
    for (const Case& c : cases) {
        autoplay::SeenShape s;
        s.kind = c.kind;
        s.color = c.color;
        s.size = {c.size, c.size, c.size};
        s.height = c.height;
        EXPECT_EQ(autoplay::Fighter::Heeds(s), c.heeded) << c.what;
    }
}

TEST(Fighter, HoldsItsFireWhileNoZombieIsInTheCrosshair) {
    Arena a;
    arena::Crate("Crate", {0, 1, 6}, {2, 2, 2});
    a.Play(5);
    EXPECT_EQ(a.shots, 0) << "a crate, the floor and the sky are no target";
}

}  // namespace
