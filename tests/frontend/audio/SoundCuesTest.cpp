// The window's own sounds, read from the views of successive frames: a
// footstep each stride the player walks (soft on grass, hard on asphalt), a
// hit's sound by the part the shot struck and from there, groans from where
// each living zombie stands (the kind's own voice) and never from a corpse,
// and one click as a button goes down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/audio/ClipSynth.h"
#include "frontend/audio/SoundCues.h"

namespace {

using engine::Vec3;

int Count(const std::vector<engine::AudioPlay>& plays, const std::string& clip) {
    int n = 0;
    for (const engine::AudioPlay& p : plays) n += p.clip == clip ? 1 : 0;
    return n;
}

present::DrawView Walking(Vec3 at, engine::Color ground) {
    present::DrawView view;
    view.playerInControl = true;
    view.playerPosition = at;
    present::DrawShape floor;
    floor.kind = present::ShapeKind::Plane;
    floor.size = {100, 0.1f, 100};
    floor.color = ground;
    view.shapes.push_back(floor);
    return view;
}

TEST(SoundCues, AFootstepEachStrideSoftOnGrassHardOnAsphalt) {
    struct Case {
        engine::Color ground;
        const char* step;
    };
    for (const Case c : {Case{{0.3f, 0.5f, 0.25f}, "footstep_soft"}, Case{{0.35f, 0.35f, 0.37f}, "footstep_hard"}}) {
        frontend::SoundCues cues;
        int steps = 0;
        // Ten and a half strides at walking pace, a frame every 1/60 s.
        const float speed = 4.0f, walk = 10.5f * frontend::SoundCues::kStride;
        for (float x = 0; x <= walk; x += speed / 60) steps += Count(cues.Frame(Walking({x, 1, 0}, c.ground)), c.step);
        EXPECT_EQ(steps, 10) << c.step;
    }
}

TEST(SoundCues, AHitSoundsByItsPartAndAZombieGroansOnlyAlive) {
    frontend::SoundCues cues;
    present::DrawView view;
    present::DrawZombie z;
    z.identity = 42;
    z.kind = "Brute";
    z.head.position = {0, 1.7f, 5};
    view.zombies.push_back(z);
    int groans = 0, hits = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        present::DrawZombie& live = view.zombies[0];
        live.time = static_cast<float>(frame) / 60;
        live.sinceHit = frame >= 300 ? static_cast<float>(frame - 300) / 60 : 1e9f;
        live.hitPart = frame >= 300 ? present::ZombieBodyPart::Head : present::ZombieBodyPart::None;
        live.dead = frame >= 600;
        for (const engine::AudioPlay& p : cues.Frame(view)) {
            if (p.clip == "zombie_groan_brute") {
                ++groans;
                EXPECT_LT(frame, 600) << "a corpse groaned";
                EXPECT_EQ(p.position.z, 5);
                EXPECT_EQ(p.spatialBlend, 1) << "placed where it stands";
            }
            if (p.clip == "hit_head") {
                ++hits;
                EXPECT_EQ(frame, 300);
            }
        }
    }
    EXPECT_GE(groans, 1);
    EXPECT_LE(groans, 4);
    EXPECT_EQ(hits, 1);
}

TEST(SoundCues, OneClickAsAButtonGoesDown) {
    frontend::SoundCues cues;
    present::DrawView view;
    present::DrawWidget button;
    button.kind = present::WidgetKind::Button;
    view.widgets.push_back(button);
    int clicks = 0;
    for (bool pressed : {false, true, true, true, false, true, false}) {
        view.widgets[0].pressed = pressed;
        clicks += Count(cues.Frame(view), "button_click");
    }
    EXPECT_EQ(clicks, 2);
}

TEST(SoundCues, EveryClipTheCuesPlayIsMade) {
    for (const char* clip : {"footstep_soft", "footstep_hard", "hit_head", "hit_torso", "hit_legs", "zombie_groan",
                             "zombie_groan_brute", "zombie_groan_runner", "button_click"})
        EXPECT_TRUE(frontend::ClipSynth::Makes(clip)) << clip;
}

}  // namespace
