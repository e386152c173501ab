// The hit marker reads the freshest hit the player's view saw: a hit, a kill
// (the hit that killed), a head-shot kill; nothing once it has faded, nor for
// a zombie hurt by something the view did not see hit (a blast).
#include <gtest/gtest.h>

#include "frontend/Feedback.h"

namespace {

using frontend::HitMarker;
using present::ZombieBodyPart;

present::DrawZombie Hurt(ZombieBodyPart part, float sinceHit, bool dead = false, bool headShot = false) {
    present::DrawZombie z;
    z.hitPart = part;
    z.sinceHit = sinceHit;
    z.dead = dead;
    z.sinceDeath = dead ? sinceHit : 0;
    z.headShot = headShot;
    return z;
}

TEST(HitMarker, TellsAHitAKillAndAHeadShotApart) {
    struct Case {
        const char* what;
        present::DrawZombie zombie;
        HitMarker expected;
    };
    const Case cases[] = {
        {"a hit on the legs", Hurt(ZombieBodyPart::Legs, 0.02f), HitMarker::Hit},
        {"the hit that killed", Hurt(ZombieBodyPart::Torso, 0.02f, true), HitMarker::Kill},
        {"a head-shot kill", Hurt(ZombieBodyPart::Head, 0.0f, true, true), HitMarker::HeadShot},
        {"a hit long ago", Hurt(ZombieBodyPart::Torso, 0.5f), HitMarker::None},
        {"hurt where the view saw no hit", Hurt(ZombieBodyPart::None, 0.01f), HitMarker::None},
    };
    for (const Case& c : cases) {
        present::DrawView view;
        view.zombies.push_back(c.zombie);
        EXPECT_EQ(frontend::MarkerOf(view).kind, c.expected) << c.what;
    }
}

TEST(HitMarker, TheFreshestHitWinsAndFades) {
    present::DrawView view;
    view.zombies.push_back(Hurt(ZombieBodyPart::Torso, 0.2f, true));
    view.zombies.push_back(Hurt(ZombieBodyPart::Legs, 0.05f));
    const frontend::MarkerCue cue = frontend::MarkerOf(view);
    EXPECT_EQ(cue.kind, HitMarker::Hit);
    EXPECT_GT(cue.strength, 0.5f);
    EXPECT_LT(cue.strength, 1.0f);
}

TEST(BiteKick, JoltsOnlyWhileTheBiteShows) {
    const engine::Quat none = frontend::BiteKick(0);
    EXPECT_FLOAT_EQ(none.w, 1);
    const engine::Quat fresh = frontend::BiteKick(1);
    EXPECT_LT(fresh.w, 0.9999f);
}

}  // namespace
