// What actually leaves the mixer: SDL's disk driver writes the mixed stream
// to a file at the pace of a sound card, so these cases read the very samples
// a player's speakers would get (placement, mute, pause, several loud sounds).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/audio/AudioOutput.h"
#include "platform/engine/Audio.h"
#include "platform/prefs/Preferences.h"
#include "state/PrefKeys.h"
#include "support/TempFolder.h"

using engine::AudioListener;
using engine::AudioSource;
using frontend::AudioOutput;

namespace {

struct Mix {
    std::vector<float> left, right;
    float Peak() const {
        float peak = 0;
        for (const auto* side : {&left, &right})
            for (float s : *side) peak = std::max(peak, std::fabs(s));
        return peak;
    }
    static double Energy(const std::vector<float>& side) {
        double sum = 0;
        for (float s : side) sum += static_cast<double>(s) * s;
        return sum;
    }
    // Samples past full scale: a sound card would clip them.
    int Clipped() const {
        int n = 0;
        for (const auto* side : {&left, &right})
            for (float s : *side) n += std::fabs(s) > 1.0f;
        return n;
    }
};

// Opens the output on the disk driver, lets `play` start its sounds in one
// frame, lets the device write about half a second, and returns what it wrote.
// False when this SDL has no disk driver.
bool Record(const std::string& file, const std::function<void()>& play, Mix& mix) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        AudioOutput output{std::string(PrefKeys::Muted)};
        if (!output.Open()) return false;
        output.FinishMakingClips();
        output.Frame({0, 0, 0}, {0, 0, 1});
        play();
        output.Frame({0, 0, 0}, {0, 0, 1});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }  // closing the output closes the device and its file
    const std::string raw = testsupport::ReadText(file);
    // Float stereo frames, as the output asks the device for.
    const std::size_t frames = raw.size() / 8;
    for (std::size_t i = 0; i < frames; ++i) {
        float l, r;
        std::memcpy(&l, raw.data() + 8 * i, 4);
        std::memcpy(&r, raw.data() + 8 * i + 4, 4);
        mix.left.push_back(l);
        mix.right.push_back(r);
    }
    return true;
}

struct Case {
    const char* what;
    std::function<void()> play;
    enum { Silent, Centred, Right } heard;
};

}  // namespace

TEST(HeardMix, WhatLeavesTheMixerFollowsPlacementMutePauseAndNeverClips) {
    const Case cases[] = {
        {"a blast to the listener's right", [] { AudioSource::PlayClipAt("drum_explosion", {6, 0, 0}); },
         Case::Right},
        {"muted by the stored preference",
         [] {
             platform::Preferences::SetInt("Muted", 1);
             AudioSource::PlayClipAt("drum_explosion", {0, 0, 3});
         },
         Case::Silent},
        {"audio paused",
         [] {
             AudioListener::SetPaused(true);
             AudioSource::PlayClipAt("shot_shotgun", {0, 0, 1});
         },
         Case::Silent},
        {"the engine's listener volume at 0",
         [] {
             AudioListener::SetVolume(0);
             AudioSource::PlayClipAt("shot_shotgun", {0, 0, 1});
         },
         Case::Silent},
        // Everything at full volume in the centre at once: a hurt player bitten over the music beside a blast.
        {"loud sounds together",
         [] {
             for (const char* clip : {"bgm_zombietown_theme", "zombie_bite", "player_hurt", "shot_shotgun",
                                      "drum_explosion", "head_shot"})
                 AudioSource::PlayClipAt(clip, {0, 0, 1}, 1.0f, 0.0f, 1.0f, 500.0f);
         },
         Case::Centred},
    };
    testsupport::TempFolder dir;
    for (const Case& c : cases) {
        platform::Preferences::SetInt("Muted", 0);
        AudioListener::SetPaused(false);
        AudioListener::SetVolume(1);
        Mix mix;
        if (!Record(dir.File("mix.raw"), c.play, mix)) GTEST_SKIP() << "this SDL has no disk audio driver";
        ASSERT_GT(mix.left.size(), 4410u) << c.what << ": the device wrote under a tenth of a second";
        EXPECT_EQ(mix.Clipped(), 0) << c.what;
        const double left = Mix::Energy(mix.left), right = Mix::Energy(mix.right);
        switch (c.heard) {
            case Case::Silent: EXPECT_EQ(mix.Peak(), 0.0f) << c.what; break;
            case Case::Centred:
                EXPECT_GT(mix.Peak(), 0.5f) << c.what;
                EXPECT_NEAR(left / right, 1.0, 0.05) << c.what;
                break;
            case Case::Right:
                EXPECT_GT(mix.Peak(), 0.05f) << c.what;
                EXPECT_LT(left, right / 100) << c.what;
                break;
        }
    }
}
