// The clips as a player would hear them, checked on their samples: every one
// sounds, none clips, each is as long as its use needs, loops have no seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/audio/ClipSynth.h"

using frontend::ClipKind;
using frontend::ClipSynth;
using frontend::SynthClip;

namespace {

constexpr float kRate = ClipSynth::kSampleRate;

float Seconds(const SynthClip& c) { return static_cast<float>(c.samples.size()) / kRate; }

float Peak(const SynthClip& c) {
    int peak = 0;
    for (std::int16_t s : c.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak) / 32767.0f;
}

float Rms(const SynthClip& c, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t i = from; i < from + count; ++i) sum += double(c.samples[i]) * c.samples[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)) / 32767.0);
}

// Runs of samples pinned at full scale: the mark of a clipped waveform.
int PinnedRuns(const SynthClip& c) {
    int runs = 0;
    for (std::size_t i = 1; i < c.samples.size(); ++i)
        runs += std::abs(static_cast<int>(c.samples[i])) >= 32767 && std::abs(static_cast<int>(c.samples[i - 1])) >= 32767;
    return runs;
}

}  // namespace

TEST(ClipSynth, EveryClipSoundsWithoutClippingAndIsAsLongAsItsUse) {
    ASSERT_GE(ClipSynth::Names().size(), 25u);
    for (std::string_view name : ClipSynth::Names()) {
        SCOPED_TRACE(std::string(name));
        const SynthClip clip = ClipSynth::Make(name);
        EXPECT_EQ(clip.name, name);
        ASSERT_FALSE(clip.samples.empty());
        EXPECT_GT(Peak(clip), 0.3f) << "too quiet to hear over the game";
        EXPECT_LT(Peak(clip), 0.99f) << "no headroom";
        EXPECT_EQ(PinnedRuns(clip), 0);
        EXPECT_GT(Rms(clip, 0, clip.samples.size()), 0.01f) << "mostly silence";
        if (clip.kind == ClipKind::Music && clip.loops) {
            EXPECT_GE(Seconds(clip), 8.0f) << "a loop this short repeats too plainly";
            EXPECT_LE(Seconds(clip), 30.0f);
        } else {
            EXPECT_GE(Seconds(clip), 0.05f);
            EXPECT_LE(Seconds(clip), 4.0f) << "an effect this long overlaps its next play";
        }
        if (!clip.loops) {
            // Starts and ends at rest, so no click where the mixer starts or drops it.
            EXPECT_LE(std::abs(clip.samples.front()), 40);
            EXPECT_LE(std::abs(clip.samples.back()), 40);
        }
    }
}

TEST(ClipSynth, TheCountDownBeepsOnceASecondWhileItLoops) {
    const SynthClip beep = ClipSynth::Make("countdown_beep");
    EXPECT_TRUE(beep.loops);
    EXPECT_EQ(beep.samples.size(), static_cast<std::size_t>(ClipSynth::kSampleRate));
    const std::size_t tenth = beep.samples.size() / 10;
    EXPECT_GT(Rms(beep, 0, tenth), 0.2f) << "the beep is at the start of each second";
    EXPECT_LT(Rms(beep, 3 * tenth, 7 * tenth), 0.001f) << "and the rest is quiet";
}

TEST(ClipSynth, LoopsRunFromTheirEndIntoTheirStartWithoutASeam) {
    int loops = 0;
    for (std::string_view name : ClipSynth::Names()) {
        const SynthClip clip = ClipSynth::Make(name);
        if (!clip.loops) continue;
        ++loops;
        SCOPED_TRACE(std::string(name));
        const auto& s = clip.samples;
        const std::size_t n = s.size();
        // Each sample foretold from the two before it (a straight line on): where
        // the end runs into the start, the miss must be no larger than the clip's
        // own usual misses. A cut note or a jump in phase misses by far more.
        auto miss = [&](std::size_t i) {
            const auto at = [&](std::size_t k) { return static_cast<int>(s[k % n]); };
            return std::abs(at(i + n) - (2 * at(i + n - 1) - at(i + n - 2)));
        };
        std::vector<int> misses;
        for (std::size_t i = 2; i < n; ++i) misses.push_back(miss(i));
        const auto p99 = misses.begin() + static_cast<std::ptrdiff_t>(misses.size() * 99 / 100);
        std::nth_element(misses.begin(), p99, misses.end());
        EXPECT_LE(std::max(miss(0), miss(1)), *p99 + 16) << "the clip's 99th-percentile miss is " << *p99;
        // And no fade before the start comes round again: the loop's last moment
        // is as loud as the same moment of its first half (a bar's end, too).
        const std::size_t w = ClipSynth::kSampleRate / 20;
        const float middle = Rms(clip, n / 2 - w, w), tail = Rms(clip, n - w, w);
        EXPECT_GE(tail, 0.5f * middle) << "tail " << tail << " middle " << middle;
    }
    EXPECT_GE(loops, 4);
}

TEST(ClipSynth, MakesTheSameSamplesEveryTimeAndADifferentSoundPerClip) {
    EXPECT_EQ(ClipSynth::Make("shot_shotgun").samples, ClipSynth::Make("shot_shotgun").samples);
    EXPECT_EQ(ClipSynth::Make("bgm_night_wind").samples, ClipSynth::Make("bgm_night_wind").samples);
    const auto& names = ClipSynth::Names();
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        EXPECT_NE(ClipSynth::Make(names[i]).samples, ClipSynth::Make(names[i + 1]).samples) << names[i];
}

TEST(ClipSynth, AnUnknownNameIsHeardAsTheClipItsWordsSuggest) {
    struct Case {
        const char* name;
        const char* standIn;
    };
    const Case cases[] = {
        {"mainMenu_music", "menu_theme"},  {"BGM_Level2", "menu_theme"},         {"shot_minigun", "shot_pistol"},
        {"gun_reload_fast", "reload"},     {"ui_button_press", "button_click"}, {"barrel_blast", "drum_explosion"},
        {"zombie_attack2", "zombie_bite"}, {"ZombieMoan", "zombie_groan"},      {"enemy_death", "player_die"},
        {"coin_collect", "pickup_health"}, {"Victory", "level_complete"},       {"game_over", "level_failed"},
        {"timer_tick", "countdown_beep"},  {"", "generic_blip"},                {"letter", "generic_blip"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(ClipSynth::Makes(c.name)) << c.name;
        EXPECT_EQ(ClipSynth::StandIn(c.name), c.standIn) << c.name;
        EXPECT_TRUE(ClipSynth::Makes(ClipSynth::StandIn(c.name))) << c.name;
    }
    const SynthClip made = ClipSynth::Make("letter_typed");
    EXPECT_EQ(made.name, "generic_blip");
    EXPECT_EQ(made.samples, ClipSynth::Make("generic_blip").samples);
}
