// The sound output on SDL's dummy audio driver: no sound card needed, but the
// mixer really runs, so channels start, loop, stop and pause as on a machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/audio/AudioOutput.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/Preferences.h"
#include "state/PrefKeys.h"

using engine::AudioListener;
using engine::AudioSource;
using engine::Vec3;
using frontend::AudioOutput;

namespace {

// Checks the path from a game-side play, stop, pause or volume call to the list of voices the
// output reports. Sources and one-shots are started through the engine's audio calls, Hear() runs
// one output frame with the listener at the origin looking along +z, and Find() then picks a voice
// by clip name. A change is looked for only after another frame. The fixture makes the clips in
// SetUp; the tests after it that need another starting state build their own output.
class AudioOutputOnDummyDriver : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The skip also returns from SetUp, so without audio neither the clips nor the test body
        // run.
        if (!output.Open()) GTEST_SKIP() << "SDL cannot start audio even with its dummy driver here";
        output.FinishMakingClips();
    }
    void Hear() { output.Frame({0, 0, 0}, {0, 0, 1}); }
    // A copy: the next look-up replaces what Sounding() returned.
    std::optional<AudioOutput::Voice> Find(const std::string& clip) {
        voices = output.Sounding();
        // Where several voices share a clip, the first one reported is returned.
        for (const auto& v : voices)
            if (v.clip == clip) return v;
        return std::nullopt;
    }
    // A source with no object is enough: the output reads the feed, not the scene.
    AudioSource* LoopedSource(const std::string& clip) {
        // Held by pointer so that an earlier source keeps its address when a later call grows the
        // vector; one test holds two at once.
        auto& s = sources.emplace_back(std::make_unique<AudioSource>());
        s->clip = clip;
        s->loop = true;
        return s.get();
    }
    // Declared before the output and so destroyed after it: the sources outlive the output that
    // plays them.
    std::vector<std::unique_ptr<AudioSource>> sources;
    AudioOutput output{std::string(PrefKeys::Muted)};
    std::vector<AudioOutput::Voice> voices;
};

}  // namespace

TEST_F(AudioOutputOnDummyDriver, PlaysLoopsUntilStoppedAndPlacesOneShots) {
    AudioSource* music = LoopedSource("bgm_zombietown_theme");
    music->volume = 0.5f;
    music->Play();
    AudioSource::PlayClipAt("drum_explosion", {8, 0, 0}, 1.0f, 1.0f, 1.0f, 500.0f);  // to the listener's right
    Hear();

    std::optional<AudioOutput::Voice> loop = Find("bgm_zombietown_theme");
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->looped);
    EXPECT_FLOAT_EQ(loop->volume, 0.5f);
    std::optional<AudioOutput::Voice> blast = Find("drum_explosion");
    ASSERT_TRUE(blast);
    // Full volume reaches to 4 m in these numbers, and 4 / 8 gives 0.5.
    EXPECT_FLOAT_EQ(blast->volume, 0.5f) << "8 m off, half as loud as at 4 m";
    EXPECT_GT(blast->right, 0.99f);
    EXPECT_LT(blast->left, 0.01f);

    // Moving the listener moves the sound: now the blast is straight ahead.
    output.Frame({8, 0, -4}, {0, 0, 1});
    blast = Find("drum_explosion");
    ASSERT_TRUE(blast);
    // A sound straight ahead has both sides at full, not half each.
    EXPECT_NEAR(blast->left, 1.0f, 1e-3f);
    EXPECT_NEAR(blast->right, 1.0f, 1e-3f);
    // From {8, 0, -4} the blast is 4 m away, so 4 / 4 gives 1.
    EXPECT_FLOAT_EQ(blast->volume, 1.0f);

    music->Stop();
    Hear();
    EXPECT_FALSE(Find("bgm_zombietown_theme"));
}

TEST_F(AudioOutputOnDummyDriver, SettingsListenerVolumeMuteAndPauseActOnWhatIsHeard) {
    // Both sources loop and differ only in their clip, so looping cannot be what puts one under
    // the music setting and the other under the effects setting.
    AudioSource* music = LoopedSource("menu_theme");
    AudioSource* beep = LoopedSource("countdown_beep");
    music->Play();
    beep->Play();
    struct Case {
        const char* what;
        int master, musicPercent, effects;
        float listener;
        int muted;
        float heardMusic, heardEffect;
    };
    // The factors multiply: master 50 with music 40 gives 0.5 * 0.4 = 0.2, and with effects 80
    // gives 0.4. In the last row 250 counts as 100 and -5 as 0.
    const Case cases[] = {
        {"defaults", 100, 100, 100, 1.0f, 0, 1.0f, 1.0f},
        {"music down", 100, 40, 100, 1.0f, 0, 0.4f, 1.0f},
        {"effects down", 100, 100, 25, 1.0f, 0, 1.0f, 0.25f},
        {"master scales both", 50, 40, 80, 1.0f, 0, 0.2f, 0.4f},
        {"engine's listener volume", 100, 100, 100, 0.5f, 0, 0.5f, 0.5f},
        {"muted preference", 100, 100, 100, 1.0f, 1, 0.0f, 0.0f},
        {"out-of-range settings clamp", 250, -5, 100, 1.0f, 0, 0.0f, 1.0f},
    };
    // Each row sets all five inputs, so nothing carries over from the row before, and the last row
    // leaves the sound unmuted for the pause checks below.
    for (const Case& c : cases) {
        output.SetVolumes(c.master, c.musicPercent, c.effects);
        AudioListener::SetVolume(c.listener);
        platform::Preferences::SetInt("Muted", c.muted);
        Hear();
        const std::optional<AudioOutput::Voice> m = Find("menu_theme");
        const std::optional<AudioOutput::Voice> e = Find("countdown_beep");
        // Holds for the muted row too: a muted loop stays among the voices at volume 0 instead of
        // being dropped.
        ASSERT_TRUE(m && e) << c.what;
        EXPECT_NEAR(m->volume, c.heardMusic, 1e-5f) << c.what;
        EXPECT_NEAR(e->volume, c.heardEffect, 1e-5f) << c.what;
    }

    AudioListener::SetPaused(true);
    AudioSource::PlayClipAt("shot_sniper", {}, 1.0f, 0.0f, 1.0f, 500.0f);  // started while paused: held too
    Hear();
    for (const auto& v : output.Sounding()) EXPECT_TRUE(v.paused) << v.clip;
    AudioListener::SetPaused(false);
    Hear();
    for (const auto& v : output.Sounding()) EXPECT_FALSE(v.paused) << v.clip;
}

TEST_F(AudioOutputOnDummyDriver, AnUnknownClipPlaysAStandInAndIsLoggedOnce) {
    // Set up before the first play, since the one warning expected comes from these three frames.
    engine::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        AudioSource::PlayClipAt("coin_reward_jingle", {}, 1.0f, 0.0f, 1.0f, 500.0f);
        Hear();
    }
    EXPECT_TRUE(Find("pickup_health"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Sound clip has no sound of its own, played as pickup_health: coin_reward_jingle"),
              1);
}

TEST_F(AudioOutputOnDummyDriver, ManyShotsAtOnceNeverCutTheMusic) {
    AudioSource* music = LoopedSource("bgm_night_wind");
    music->Play();
    // The music gets a frame of its own first, which makes it the oldest voice when the shots
    // come. Giving way purely by age would cut it.
    Hear();
    for (int i = 0; i < 100; ++i) AudioSource::PlayClipAt("shot_sniper", {}, 1.0f, 0.0f, 1.0f, 500.0f);
    Hear();
    EXPECT_TRUE(Find("bgm_night_wind"));
    // One channel stays with the music, which leaves 31 for the 100 shots.
    EXPECT_EQ(output.Sounding().size(), 32u) << "every channel in use, the oldest shots given way";
}

// Does without the fixture, whose SetUp would have made every clip before the first play.
TEST(AudioOutput, ALoopPlayedBeforeItsClipIsMadeStartsOnceItIs) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioOutput output{std::string(PrefKeys::Muted)};
    if (!output.Open()) GTEST_SKIP() << "SDL cannot start audio even with its dummy driver here";
    AudioSource music, stopped;
    music.clip = "bgm_night_wind";  // made last of all
    music.loop = stopped.loop = true;
    stopped.clip = "menu_theme";
    music.Play();
    stopped.Play();
    // Both loops are already playing in this frame, so the later stop has to cancel a start that
    // may still be waiting for its clip.
    output.Frame({}, {0, 0, 1});
    stopped.Stop();  // stopped before it was ever heard: never heard
    output.FinishMakingClips();
    output.Frame({}, {0, 0, 1});
    const auto voices = output.Sounding();
    // A single voice shows both halves: the waiting loop started, and the stopped one did not.
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0].clip, "bgm_night_wind");
}

TEST(AudioOutput, KeepsListeningAfterTheProcessStateIsReset) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioOutput output{std::string(PrefKeys::Muted)};
    if (!output.Open()) GTEST_SKIP() << "SDL cannot start audio even with its dummy driver here";
    output.FinishMakingClips();
    engine::ProcessState::ResetAll();  // what a console run does as it starts
    // This frame lies between the reset and the play, so a sound started straight after a reset,
    // before any frame, is not covered here.
    output.Frame({}, {0, 0, 1});
    AudioSource::PlayClipAt("drum_explosion", {}, 1.0f, 0.0f, 1.0f, 500.0f);
    output.Frame({}, {0, 0, 1});
    ASSERT_EQ(output.Sounding().size(), 1u);
}

// Open() is not called, so this needs neither the dummy driver nor a skip.
TEST(AudioOutput, ClosedOutputIgnoresFramesAndTheFeedStaysClosed) {
    AudioOutput output{std::string(PrefKeys::Muted)};
    output.Frame({}, {0, 0, 1});
    EXPECT_FALSE(output.IsOpen());
    EXPECT_TRUE(output.Sounding().empty());
    // The feed is asked through a static call, so an output from an earlier test in the same
    // process that left it open would fail this too.
    EXPECT_FALSE(engine::AudioFeed::IsOpen());
}
