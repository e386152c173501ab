#pragma once
// Every sound of the game, made in code at start-up: noise, oscillators,
// envelopes and filters for the effects, short sequenced tunes for the music.
// Pure computation (no sound card): the same name gives the same samples on
// every run, so tests can check what a player will hear.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace frontend {

enum class ClipKind { Effect, Music };  // which volume setting a clip follows

struct SynthClip {
    std::string name;  // the clip that was made: a stand-in's own name for an unknown clip
    ClipKind kind = ClipKind::Effect;
    bool loops = false;  // made to repeat without a seam (its end runs into its start)
    std::vector<std::int16_t> samples;  // mono, ClipSynth::kSampleRate per second
};

class ClipSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Every clip made under its own name, in a fixed order.
    static const std::vector<std::string_view>& Names();
    static bool Makes(std::string_view name);

    // The clip an unknown name is heard as, chosen by words in the name
    // ("shot", "music", "click", "zombie" ...); a soft blip when none fits.
    static std::string_view StandIn(std::string_view unknownName);

    // The named clip, or its stand-in when the name is not one of Names().
    static SynthClip Make(std::string_view name);
};

}  // namespace frontend
