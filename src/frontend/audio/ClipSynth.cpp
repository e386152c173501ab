#include "frontend/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>

#include "frontend/audio/Dsp.h"

namespace frontend {
namespace {
using namespace dsp;
using Shape = Biquad::Shape;
constexpr float kRate = static_cast<float>(ClipSynth::kSampleRate);

// A mono float buffer being built. A looping clip's ringing tails wrap round
// into its start, which is what makes its end run into its start without a seam.
class Canvas {
public:
    Canvas(float seconds, bool wrap, std::uint32_t seed)
        : samples_(static_cast<std::size_t>(std::lround(seconds * kRate))), wrap_(wrap), noise_(seed) {}

    std::size_t Size() const { return samples_.size(); }
    // Derived from the rounded sample count rather than the requested time, so a voice rendered
    // over Seconds() covers exactly the buffer.
    float Seconds() const { return static_cast<float>(Size()) / kRate; }
    // Handed out by reference because each draw must advance the one generator; a copy would make
    // two parts repeat the same noise.
    Noise& noise() { return noise_; }
    std::vector<float>& Samples() { return samples_; }

    // Off a wrapping canvas, index n + 5 lands on sample 5 and index -1 on sample n - 1; the
    // second % is needed because C++ gives a negative remainder for a negative i. Without
    // wrapping, samples outside the buffer are dropped, so a part may safely overrun the clip's
    // end. A wrapping canvas must not be empty, as n is the divisor.
    void Add(std::ptrdiff_t i, float v) {
        const auto n = static_cast<std::ptrdiff_t>(Size());
        if (wrap_) samples_[static_cast<std::size_t>(((i % n) + n) % n)] += v;
        else if (i >= 0 && i < n) samples_[static_cast<std::size_t>(i)] += v;
    }

    // Adds voice(t) for t from 0 to `length` seconds, starting at `start` seconds.
    template <class Voice>
    void Render(float start, float length, Voice voice) {
        const auto first = static_cast<std::ptrdiff_t>(std::lround(start * kRate));
        const auto count = static_cast<std::ptrdiff_t>(std::lround(length * kRate));
        // The voice is called once per sample in time order, even for samples Add drops, because
        // filters and phases captured by the voices carry state from one call to the next.
        for (std::ptrdiff_t k = 0; k < count; ++k) Add(first + k, voice(static_cast<float>(k) / kRate));
    }

private:
    std::vector<float> samples_;
    bool wrap_;
    Noise noise_;
};

// ---- effects -------------------------------------------------------------

struct GunVoice {
    // The gun recipes fill this struct by position, so a field that is moved or inserted shifts
    // the meaning of the numbers in each of those rows.
    float crackHz;     // brightness of the muzzle crack
    float bodyHz;      // colour of the blast's body
    float bodyDecay;   // seconds
    float thumpHz;     // the low punch a player feels
    float thumpDecay;
    float tailDecay;   // the room answering
    float echo;        // 0 for none; a long gun's report coming back
};

// Works in place, so each repeat is fed by the one before it. With a feedback of 0.35 the repeats
// come 0.19 s apart at gains of about 0.35, 0.12 and 0.04 before the filter dulls them further. It
// reads what is already painted, so it must run after the parts it should repeat, and a clip
// shorter than the delay is left as it was.
void Echo(Canvas& c, float delaySeconds, float feedback) {
    auto& s = c.Samples();
    const auto d = static_cast<std::size_t>(delaySeconds * kRate);
    Biquad dull(Shape::LowPass, 1800, 0.7f, kRate);  // what comes back has lost its top
    for (std::size_t i = d; i < s.size(); ++i) s[i] += dull(s[i - d]) * feedback;
}

void Gunshot(Canvas& c, const GunVoice& g) {
    Noise& noise = c.noise();
    Biquad crack(Shape::LowPass, g.crackHz, 0.7f, kRate), body(Shape::LowPass, g.bodyHz, 0.9f, kRate);
    Biquad tail(Shape::LowPass, 700, 0.7f, kRate);
    Phase thump;
    c.Render(0, c.Seconds(), [&](float t) {
        // One draw feeds the crack, the body and the tail, which makes them three colourings of a
        // single blast instead of three separate noises.
        const float n = noise.White();
        // The thump starts at 2.5 times its pitch and drops towards it within a few hundredths of
        // a second: for 120 Hz it begins at 300 Hz and is near 186 Hz after 15 ms.
        const float sweep = g.thumpHz * (1.0f + 1.5f * std::exp(-t / 0.015f));
        return crack(n) * Strike(t, 0.0004f, 0.010f) * 0.9f + body(n) * Strike(t, 0.001f, g.bodyDecay) +
               Sine(thump.Next(sweep, kRate)) * Strike(t, 0.001f, g.thumpDecay) * 0.8f +
               tail(n) * Strike(t, 0.01f, g.tailDecay) * 0.3f;
    });
    if (g.echo > 0) Echo(c, 0.19f, g.echo);
}

// A small metal part meeting another: a ringing band of noise and a faint ping.
void Click(Canvas& c, float at, float hz, float decay, float gain) {
    Noise& noise = c.noise();
    Biquad ring(Shape::BandPass, hz, 6.0f, kRate);
    Phase ping;
    // The rendered time grows with the decay so the ring has room to die away: a decay of 0.012 s
    // gets 0.12 s.
    c.Render(at, decay * 10, [&](float t) {
        return ring(noise.White()) * Strike(t, 0.0003f, decay) * gain * 3.0f +
               Sine(ping.Next(hz, kRate)) * Strike(t, 0.0003f, decay * 1.5f) * gain * 0.25f;
    });
}

void Rattle(Canvas& c, float at, float length, float hz, float gain) {
    Noise& noise = c.noise();
    Biquad band(Shape::BandPass, hz, 2.0f, kRate);
    c.Render(at, length, [&](float t) {
        // Draws below 0.02 become spikes some thirteen times stronger than the hiss between them,
        // and those spikes are heard as loose parts knocking together.
        const float grain = noise.Unit() < 0.02f ? noise.White() * 4.0f : noise.White() * 0.3f;
        return band(grain) * Gate(t, length, 0.02f, 0.04f) * gain;
    });
}

void Thud(Canvas& c, float at, float hz, float decay, float gain) {
    Noise& noise = c.noise();
    Biquad low(Shape::LowPass, 400, 0.8f, kRate);
    Phase body;
    // The pitch starts at one and a half times hz and settles to it, 165 Hz falling to 110 Hz for
    // a bullet hit, which gives the blow its impact.
    c.Render(at, decay * 8, [&](float t) {
        return (low(noise.White()) * 1.5f + Sine(body.Next(hz * (1 + 0.5f * std::exp(-t / 0.02f)), kRate))) *
               Strike(t, 0.001f, decay) * gain;
    });
}

// Centres, in Hz, of the three bands Voice tunes its filters to; gliding between two of these is
// what turns one vowel into another.
struct Vowel {
    float f1, f2, f3;
};
constexpr Vowel kAh{730, 1090, 2440}, kOh{570, 840, 2410}, kUh{520, 1190, 2390}, kOo{300, 870, 2240};

// A throat: a buzzing source gliding in pitch, through three formant bands
// moving from one vowel to another; `growl` roughens it the way a zombie's is.
struct VoiceLine {
    // Times are in seconds from the clip's start. Recipes name these fields with designated
    // initialisers, which C++20 requires in declaration order, and leave out those whose defaults
    // suit them.
    float start, length;
    float hzFrom, hzTo;
    Vowel from, to;
    float growl = 0, breath = 0.1f;
    float attack = 0.05f, release = 0.2f;
    float gain = 1;
};

// The pitch and the vowel both move in a straight line from their first to their second value over
// the line's length, while the gate shapes the loudness. The same source runs through three
// filters side by side, with the higher bands quieter and narrower.
void Voice(Canvas& c, const VoiceLine& v) {
    Noise& noise = c.noise();
    Phase glottis, rough, wobble;
    std::array<Biquad, 3> formants;
    constexpr std::array<float, 3> kLevels{1.0f, 0.6f, 0.25f}, kQ{5.0f, 7.0f, 9.0f};
    int k = 0;
    c.Render(v.start, v.length, [&](float t) {
        const float u = t / v.length;
        // Retuning a filter is costly next to running it, so it happens once in 64 samples.
        // Counting from 0 makes the first sample tune the filters before they are used.
        if ((k++ & 63) == 0) {
            const Vowel at{v.from.f1 + (v.to.f1 - v.from.f1) * u, v.from.f2 + (v.to.f2 - v.from.f2) * u,
                           v.from.f3 + (v.to.f3 - v.from.f3) * u};
            formants[0].Set(Shape::BandPass, at.f1, kQ[0], kRate);
            formants[1].Set(Shape::BandPass, at.f2, kQ[1], kRate);
            formants[2].Set(Shape::BandPass, at.f3, kQ[2], kRate);
        }
        const float hz = (v.hzFrom + (v.hzTo - v.hzFrom) * u) * (1.0f + 0.025f * Sine(wobble.Next(5.3f, kRate)));
        // Swings between 1 and 1 - growl 27 times a second: a growl of 0.6 dips the buzz to 0.4 of
        // its strength, and 0 leaves it steady. The breath noise is added afterwards and is not
        // roughened.
        const float roughness = 1.0f - v.growl * 0.5f * (1.0f + Sine(rough.Next(27.0f, kRate)));
        const float source = Saw(glottis.Next(hz, kRate)) * roughness + noise.White() * v.breath;
        float out = 0;
        for (std::size_t f = 0; f < formants.size(); ++f) out += formants[f](source) * kLevels[f];
        return out * Gate(t, v.length, v.attack, v.release) * v.gain * 2.0f;
    });
}

void Explosion(Canvas& c) {
    Noise& noise = c.noise();
    Biquad blast, rumble(Shape::LowPass, 180, 0.7f, kRate), crackle(Shape::BandPass, 2800, 3.0f, kRate);
    Phase sub;
    float spark = 0;
    int k = 0;
    c.Render(0, c.Seconds(), [&](float t) {
        // The blast opens at 6150 Hz and closes towards 150 Hz, so it turns from a bright burst
        // into a dull roar; at 0.25 s the cutoff is near 2360 Hz. The first pass sets the filter
        // before it is used.
        if ((k++ & 31) == 0) blast.Set(Shape::LowPass, 150 + 6000 * std::exp(-t / 0.25f), 0.8f, kRate);
        const float n = noise.White();
        // Crackle comes from sparse impulses that thin out as the blast fades. Each one sets spark
        // to plus or minus 1, and the factor of 0.9 per sample brings it to about a tenth in 22
        // samples.
        if (noise.Unit() < 0.004f * std::exp(-t / 0.6f)) spark = noise.White() > 0 ? 1.0f : -1.0f;
        spark *= 0.9f;
        return blast(n) * Strike(t, 0.002f, 0.45f) * 1.2f +
               Sine(sub.Next(30 + 40 * std::exp(-t / 0.12f), kRate)) * Strike(t, 0.003f, 0.5f) +
               rumble(n) * Strike(t, 0.05f, 1.1f) * 0.8f + crackle(spark) * 0.8f;
    });
}

// A plucked bell-like note: the pick-up chime, the menu's arpeggio.
void Pluck(Canvas& c, float at, float hz, float decay, float gain) {
    Phase p1, p2;
    // Five decay times are rendered, so a note rings well past the start of the next one in an
    // arpeggio; on a looping canvas the last notes ring on into the start.
    c.Render(at, decay * 5, [&](float t) {
        return (Triangle(p1.Next(hz, kRate)) + 0.3f * Sine(p2.Next(2 * hz, kRate))) * Strike(t, 0.003f, decay) *
               gain;
    });
}

// A brassy held note: a bright buzz opened up by its own swell, with a late vibrato.
void Horn(Canvas& c, float at, float length, float hz, float gain, float cutoff = 2600) {
    Phase p, vib;
    Biquad tone;
    int k = 0;
    c.Render(at, length, [&](float t) {
        // The same envelope drives loudness and filter cutoff, so the note brightens as it swells
        // and dulls as it fades: with the default cutoff it moves between 300 and 2900 Hz.
        const float env = Gate(t, length, 0.025f, 0.2f);
        if ((k++ & 31) == 0) tone.Set(Shape::LowPass, 300 + cutoff * env, 0.9f, kRate);
        const float vibrato = 1.0f + 0.006f * std::fmin(1.0f, t / 0.4f) * Sine(vib.Next(5.0f, kRate));
        return tone(Saw(p.Next(hz * vibrato, kRate))) * env * gain;
    });
}

// ---- music ---------------------------------------------------------------

void Kick(Canvas& c, float at, float gain) {
    Phase p;
    // The pitch falls from 150 Hz towards 45 Hz, passing about 84 Hz after 30 ms; that fast drop
    // is what makes a plain sine sound like a struck drum.
    c.Render(at, 0.4f, [&](float t) {
        return Sine(p.Next(45 + 105 * std::exp(-t / 0.03f), kRate)) * Strike(t, 0.001f, 0.16f) * gain;
    });
}

void Snare(Canvas& c, float at, float gain) {
    Noise& noise = c.noise();
    Biquad band(Shape::BandPass, 1800, 0.9f, kRate);
    Phase p;
    c.Render(at, 0.3f, [&](float t) {
        return (band(noise.White()) * 1.6f + Sine(p.Next(190, kRate)) * 0.5f) * Strike(t, 0.001f, 0.07f) * gain;
    });
}

void Hat(Canvas& c, float at, float gain) {
    Noise& noise = c.noise();
    Biquad high(Shape::HighPass, 7000, 0.7f, kRate);
    c.Render(at, 0.12f, [&](float t) { return high(noise.White()) * Strike(t, 0.0005f, 0.025f) * gain; });
}

void Bass(Canvas& c, float at, float length, float hz, float gain) {
    Phase p;
    Biquad tone(Shape::LowPass, 420, 1.2f, kRate);
    c.Render(at, length, [&](float t) { return tone(Saw(p.Next(hz, kRate))) * Gate(t, length, 0.005f, 0.05f) * gain; });
}

void Pad(Canvas& c, float at, float length, float hz, float gain) {
    Phase a, b;
    Biquad tone(Shape::LowPass, 900, 0.7f, kRate);
    c.Render(at, length, [&](float t) {
        // Two saws 0.4 percent above and below the note drift in and out of step, which keeps a
        // held chord moving: at 165 Hz they beat about 1.3 times a second.
        const float buzz = Saw(a.Next(hz * 1.004f, kRate)) + Saw(b.Next(hz * 0.996f, kRate));
        return tone(buzz) * Gate(t, length, 0.4f, 0.5f) * gain;
    });
}

void Lead(Canvas& c, float at, float length, float hz, float gain) {
    Phase p, vib;
    c.Render(at, length, [&](float t) {
        // The vibrato grows over the first 0.3 s, so short notes stay nearly straight and long
        // ones come alive after their attack.
        const float vibrato = 1.0f + 0.008f * std::fmin(1.0f, t / 0.3f) * Sine(vib.Next(5.5f, kRate));
        const float ph = p.Next(hz * vibrato, kRate);
        return (Sine(ph) + 0.25f * Triangle(ph)) * Gate(t, length, 0.03f, 0.25f) * gain;
    });
}

using Chord = std::array<float, 3>;  // semitones from A4

// Dark, steady in E minor: bass in eighths, kick and snare, a lead in the second half.
void ZombietownTheme(Canvas& c) {
    // The tempo follows from the clip's length: 19.2 s over 32 beats is 0.6 s a beat. Changing the
    // recipe's seconds changes the tempo and keeps the bars filling the loop exactly.
    const float beat = c.Seconds() / 32;  // eight bars of four
    // E minor, C, A minor and B major, each with its root first, since the bass line takes
    // chord[0] as its base.
    const std::array<Chord, 4> chords{{{-17, -14, -10}, {-21, -17, -14}, {-24, -21, -17}, {-22, -18, -15}}};
    // Semitones above the bass root for the eight eighths of a bar: 12 is the octave and 7 the
    // fifth.
    const std::array<float, 8> bassSteps{0, 0, 12, 0, 0, 0, 12, 7};
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = chords[static_cast<std::size_t>(bar % 4)];
        const float start = static_cast<float>(bar) * 4 * beat;
        for (float note : chord) Pad(c, start, 4 * beat, NoteHz(note), 0.05f);
        // The bass plays an octave below the chord's root and sounds for nine tenths of each
        // eighth, so repeated notes are heard as separate.
        for (std::size_t e = 0; e < bassSteps.size(); ++e)
            Bass(c, start + static_cast<float>(e) * beat / 2, beat / 2 * 0.9f, NoteHz(chord[0] - 12 + bassSteps[e]),
                 0.35f);
        for (int b = 0; b < 4; ++b) {
            const float at = start + static_cast<float>(b) * beat;
            if (b % 2 == 0) Kick(c, at, 0.8f);
            else Snare(c, at, 0.3f);
            Hat(c, at + beat / 2, 0.12f);
        }
        // An extra kick between the third and fourth beats of every second bar breaks up the
        // pattern.
        if (bar % 2 == 1) Kick(c, start + 2.5f * beat, 0.6f);
    }
    struct Note { float beat, beats, semitone; };
    // Beats count from the start of the clip, not of a bar. The first note falls on beat 16, the
    // start of the fifth bar, and the last ends on beat 32, where the loop closes.
    constexpr std::array<Note, 10> melody{{{16, 2, -5}, {18, 1, -2}, {19, 1, 2}, {20, 3, 0}, {24, 1, -5},
                                          {25, 1, -2}, {26, 2, -3}, {28, 1, -10}, {29, 1, -7}, {30, 2, -5}}};
    for (const Note& n : melody) Lead(c, n.beat * beat, n.beats * beat, NoteHz(n.semitone), 0.16f);
}

// Wind over the empty town: a moving band of noise, a low drone, a far-off moan.
void NightWind(Canvas& c) {
    auto& s = c.Samples();
    const std::size_t n = s.size();
    const float loop = c.Seconds();
    // The noise is drawn once and kept because both passes below must filter the same samples;
    // fresh noise in the second pass would break the match at the seam.
    std::vector<float> source(n);
    for (float& x : source) x = c.noise().White();
    // Filtered twice round the loop, keeping the second pass: the filter's
    // state where the loop starts again is the one it had at its end.
    Biquad band;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < n; ++i) {
            // Both slow movements complete whole cycles in the loop, two for the filter's centre
            // (300 to 1000 Hz) and three for the loudness (0.2 to 1.0), so neither jumps where the
            // clip repeats.
            const float t = static_cast<float>(i) / kRate;
            if ((i & 31) == 0) band.Set(Shape::BandPass, 650 + 350 * Sine(2 * t / loop), 1.2f, kRate);
            const float y = band(source[i]) * (0.6f + 0.4f * Sine(3 * t / loop + 0.25f));
            if (pass == 1) s[i] += y;
        }
    // Whole numbers of cycles in the loop, so the drone's phase meets itself.
    for (float hz : {55.0f, 82.4f}) {
        // In the 24 s loop 82.4 Hz would make 1977.6 cycles; rounding to 1978 gives about 82.417
        // Hz, a shift too small to hear. 55 Hz already makes 1320.
        const float whole = std::round(hz * loop) / loop;
        Phase p;
        c.Render(0, loop, [&](float t) { return Sine(p.Next(whole, kRate)) * (0.10f + 0.05f * Sine(t / loop)); });
    }
    Voice(c, {.start = 7, .length = 2.5f, .hzFrom = 85, .hzTo = 70, .from = kOo, .to = kOh, .growl = 0.3f,
              .breath = 0.2f, .attack = 0.8f, .release = 1.0f, .gain = 0.15f});
    Voice(c, {.start = 17, .length = 2.0f, .hzFrom = 95, .hzTo = 80, .from = kOh, .to = kUh, .growl = 0.3f,
              .breath = 0.2f, .attack = 0.6f, .release = 0.9f, .gain = 0.12f});
}

// The menus' tune: a slow A minor arpeggio over soft pads, no drums.
void MenuTheme(Canvas& c) {
    // Sixteen beats over the recipe's length, which is written as 84 beats a minute, so one beat
    // is about 0.714 s.
    const float beat = c.Seconds() / 16;
    // A minor, F, C and E major; the arpeggio indexes the notes of these chords, while the pads
    // play them an octave down.
    const std::array<Chord, 4> chords{{{-12, -9, -5}, {-16, -12, -9}, {-9, -5, -2}, {-17, -13, -10}}};
    constexpr std::array<int, 8> arpeggio{0, 1, 2, 1, 0, 1, 2, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& chord = chords[static_cast<std::size_t>(bar)];
        const float start = static_cast<float>(bar) * 4 * beat;
        for (float note : chord) Pad(c, start, 4 * beat, NoteHz(note - 12), 0.045f);
        // The last pluck starts at about 11.07 s and rings for 1.75 s in a clip of 11.43 s, so
        // nearly 1.4 s of it wraps round into the first bar.
        for (std::size_t e = 0; e < arpeggio.size(); ++e)
            Pluck(c, start + static_cast<float>(e) * beat / 2, NoteHz(chord[static_cast<std::size_t>(arpeggio[e])] + 12),
                  0.35f, 0.22f);
        Kick(c, start, 0.35f);
    }
}

// The three pads enter 0.2 s apart but all end at 3.4 s, so the chord builds up and is released
// together, just before the clip's end at 3.6 s.
void MenuStinger(Canvas& c) {
    Pad(c, 0, 3.4f, NoteHz(-24), 0.12f);
    Pad(c, 0.2f, 3.2f, NoteHz(-17), 0.08f);
    Pad(c, 0.4f, 3.0f, NoteHz(-13), 0.07f);
    Voice(c, {.start = 0.6f, .length = 2.6f, .hzFrom = 110, .hzTo = 72, .from = kOo, .to = kAh, .growl = 0.4f,
              .breath = 0.15f, .attack = 0.5f, .release = 1.2f, .gain = 0.5f});
}

// ---- the table -----------------------------------------------------------

struct Recipe {
    std::string_view name;
    ClipKind kind;
    bool loops;
    // Sets the canvas size, and so the tempo of the two tunes that divide it into beats.
    float seconds;
    float peak;  // of full scale: how loud the clip sits beside the others
    // A plain function pointer, so a recipe's lambda cannot capture anything; all it needs comes
    // from the canvas.
    void (*make)(Canvas&);
};

constexpr ClipKind kEffect = ClipKind::Effect, kMusic = ClipKind::Music;

// Names must be unique, as Find returns the first match. Since Make scales each clip to its peak,
// the gains inside a recipe only set the balance between its parts; raising the only part's gain
// changes nothing that is heard.
const std::array kRecipes = std::to_array<Recipe>({
    {"shot_sidearm", kEffect, false, 0.45f, 0.80f, [](Canvas& c) { Gunshot(c, {5200, 1500, 0.05f, 120, 0.05f, 0.12f, 0}); }},
    {"shot_pistol", kEffect, false, 0.45f, 0.80f, [](Canvas& c) { Gunshot(c, {6000, 1800, 0.045f, 130, 0.045f, 0.12f, 0}); }},
    {"shot_sawnoff", kEffect, false, 0.9f, 0.92f, [](Canvas& c) { Gunshot(c, {3500, 900, 0.12f, 75, 0.12f, 0.3f, 0}); }},
    {"shot_shotgun", kEffect, false, 0.9f, 0.92f, [](Canvas& c) { Gunshot(c, {4200, 1100, 0.10f, 80, 0.10f, 0.28f, 0.15f}); }},
    {"shot_smg", kEffect, false, 0.25f, 0.70f, [](Canvas& c) { Gunshot(c, {7000, 2200, 0.03f, 150, 0.03f, 0.07f, 0}); }},
    {"shot_carbine", kEffect, false, 0.3f, 0.75f, [](Canvas& c) { Gunshot(c, {7500, 2500, 0.035f, 140, 0.035f, 0.09f, 0}); }},
    {"shot_rifle", kEffect, false, 0.4f, 0.80f, [](Canvas& c) { Gunshot(c, {8000, 2600, 0.04f, 110, 0.05f, 0.12f, 0.1f}); }},
    {"shot_lmg", kEffect, false, 0.35f, 0.80f, [](Canvas& c) { Gunshot(c, {6500, 1800, 0.04f, 90, 0.05f, 0.1f, 0}); }},
    {"shot_heavy_rifle", kEffect, false, 0.5f, 0.85f, [](Canvas& c) { Gunshot(c, {6000, 1500, 0.06f, 80, 0.07f, 0.15f, 0.12f}); }},
    {"shot_sniper", kEffect, false, 1.4f, 0.92f, [](Canvas& c) { Gunshot(c, {9000, 2000, 0.08f, 70, 0.09f, 0.35f, 0.35f}); }},
    {"reload", kEffect, false, 1.3f, 0.60f,
     [](Canvas& c) {
         Click(c, 0.05f, 2200, 0.012f, 0.8f);
         Rattle(c, 0.18f, 0.25f, 1400, 0.4f);
         Click(c, 0.72f, 1500, 0.02f, 1.0f);
         Click(c, 0.78f, 2600, 0.01f, 0.6f);
         Click(c, 1.02f, 3000, 0.012f, 0.9f);
         Click(c, 1.09f, 1800, 0.015f, 0.9f);
     }},
    {"click_empty", kEffect, false, 0.15f, 0.45f,
     [](Canvas& c) {
         Click(c, 0.0f, 3200, 0.008f, 1.0f);
         Click(c, 0.02f, 1800, 0.012f, 0.7f);
     }},
    {"button_click", kEffect, false, 0.08f, 0.40f, [](Canvas& c) { Click(c, 0.0f, 2500, 0.006f, 1.0f); }},
    {"bullet_hit", kEffect, false, 0.25f, 0.65f,
     [](Canvas& c) {
         // This thud would run for 0.4 s but the clip ends at 0.25 s; the canvas drops the rest
         // and the closing fade in FadeEdges softens the cut.
         Thud(c, 0, 110, 0.05f, 1.0f);
         Click(c, 0, 900, 0.01f, 0.4f);
     }},
    {"head_shot", kEffect, false, 0.5f, 0.80f,
     [](Canvas& c) {
         Thud(c, 0, 140, 0.04f, 0.8f);
         Click(c, 0, 4000, 0.01f, 0.7f);
         Pluck(c, 0.01f, 1760, 0.09f, 0.35f);
         Pluck(c, 0.01f, 2637, 0.07f, 0.2f);
     }},
    {"zombie_groan", kEffect, false, 1.6f, 0.70f,
     [](Canvas& c) {
         Voice(c, {.start = 0, .length = 1.6f, .hzFrom = 95, .hzTo = 78, .from = kOh, .to = kAh, .growl = 0.6f,
                   .breath = 0.15f, .attack = 0.3f, .release = 0.5f});
     }},
    // A brute's groan sits lower and rougher; a runner's rasps high and short.
    {"zombie_groan_brute", kEffect, false, 1.8f, 0.75f,
     [](Canvas& c) {
         Voice(c, {.start = 0, .length = 1.8f, .hzFrom = 68, .hzTo = 52, .from = kOo, .to = kOh, .growl = 0.9f,
                   .breath = 0.1f, .attack = 0.35f, .release = 0.6f});
     }},
    {"zombie_groan_runner", kEffect, false, 0.9f, 0.70f,
     [](Canvas& c) {
         Voice(c, {.start = 0, .length = 0.9f, .hzFrom = 150, .hzTo = 125, .from = kAh, .to = kUh, .growl = 0.5f,
                   .breath = 0.45f, .attack = 0.08f, .release = 0.3f});
     }},
    // A hit by where it lands: a crack on the skull, a deep thump in the chest, a slap on the legs.
    {"hit_head", kEffect, false, 0.3f, 0.75f,
     [](Canvas& c) {
         Click(c, 0, 3600, 0.008f, 1.0f);
         Thud(c, 0, 170, 0.035f, 0.7f);
     }},
    {"hit_torso", kEffect, false, 0.3f, 0.70f,
     [](Canvas& c) {
         Thud(c, 0, 95, 0.07f, 1.0f);
         Click(c, 0, 700, 0.015f, 0.35f);
     }},
    {"hit_legs", kEffect, false, 0.25f, 0.60f,
     [](Canvas& c) {
         Thud(c, 0, 120, 0.04f, 0.8f);
         Click(c, 0, 1300, 0.01f, 0.5f);
     }},
    // Steps: a heel's knock on a hard ground, a muffled press on grass and dirt.
    {"footstep_hard", kEffect, false, 0.18f, 0.45f,
     [](Canvas& c) {
         Thud(c, 0, 85, 0.025f, 0.8f);
         Click(c, 0.004f, 2400, 0.005f, 0.5f);
     }},
    {"footstep_soft", kEffect, false, 0.22f, 0.40f,
     [](Canvas& c) {
         Thud(c, 0, 65, 0.04f, 0.8f);
         Click(c, 0.01f, 600, 0.03f, 0.5f);
     }},
    {"zombie_bite", kEffect, false, 0.55f, 0.80f,
     [](Canvas& c) {
         Voice(c, {.start = 0, .length = 0.3f, .hzFrom = 150, .hzTo = 120, .from = kAh, .to = kUh, .growl = 0.8f,
                   .breath = 0.3f, .attack = 0.02f, .release = 0.1f, .gain = 0.8f});
         Click(c, 0.08f, 1200, 0.02f, 1.0f);
         Click(c, 0.13f, 2000, 0.015f, 0.8f);
         Click(c, 0.21f, 1500, 0.02f, 0.7f);
     }},
    {"zombie_die", kEffect, false, 1.5f, 0.75f,
     [](Canvas& c) {
         Voice(c, {.start = 0, .length = 1.1f, .hzFrom = 130, .hzTo = 55, .from = kAh, .to = kUh, .growl = 0.7f,
                   .breath = 0.2f, .attack = 0.03f, .release = 0.5f});
         // The body lands while the voice is still fading out, 0.05 s before that ends.
         Thud(c, 1.05f, 70, 0.08f, 0.7f);
     }},
    {"player_hurt", kEffect, false, 0.4f, 0.70f,
     [](Canvas& c) {
         // Growl is left at its default of 0 here and in the player's death, which keeps a living
         // voice smooth beside the zombies'.
         Voice(c, {.start = 0, .length = 0.35f, .hzFrom = 210, .hzTo = 170, .from = kUh, .to = kUh, .breath = 0.1f,
                   .attack = 0.01f, .release = 0.15f});
     }},
    {"player_die", kEffect, false, 1.4f, 0.75f,
     [](Canvas& c) {
         Voice(c, {.start = 0, .length = 1.3f, .hzFrom = 200, .hzTo = 90, .from = kAh, .to = kOh, .breath = 0.15f,
                   .attack = 0.02f, .release = 0.7f});
     }},
    {"drum_explosion", kEffect, false, 2.6f, 0.95f, [](Canvas& c) { Explosion(c); }},
    {"pickup_health", kEffect, false, 0.8f, 0.60f,
     [](Canvas& c) {
         // A rising C major chord from C5 to C6, one note every 70 ms.
         for (int i = 0; i < 4; ++i) Pluck(c, 0.07f * static_cast<float>(i), NoteHz(std::array{3.0f, 7.0f, 10.0f, 15.0f}[static_cast<std::size_t>(i)]), 0.12f, 0.5f);
     }},
    {"countdown_beep", kEffect, true, 1.0f, 0.55f,
     [](Canvas& c) {
         // Only the first 0.13 s of the one-second canvas is filled, so the silence after it makes
         // the looped clip beep once a second.
         Phase a, b;
         c.Render(0, 0.13f, [&](float t) {
             return (Sine(a.Next(988, kRate)) + 0.25f * Sine(b.Next(1976, kRate))) * Gate(t, 0.13f, 0.004f, 0.03f);
         });
     }},
    {"level_complete", kEffect, false, 2.4f, 0.80f,
     [](Canvas& c) {
         // Three short notes climb the C major chord to a held top note, and the same chord enters
         // softly beneath it at 0.45 s.
         Horn(c, 0.00f, 0.14f, NoteHz(3), 0.5f);
         Horn(c, 0.15f, 0.14f, NoteHz(7), 0.5f);
         Horn(c, 0.30f, 0.14f, NoteHz(10), 0.5f);
         Horn(c, 0.45f, 1.7f, NoteHz(15), 0.55f);
         for (float note : {-9.0f, -5.0f, -2.0f}) Horn(c, 0.45f, 1.8f, NoteHz(note), 0.25f, 1500);
     }},
    {"level_failed", kEffect, false, 2.8f, 0.75f,
     [](Canvas& c) {
         // Four notes step down by semitones, 0.4 s apart; the last is held and an E minor chord
         // joins under it at 1.2 s.
         for (int i = 0; i < 4; ++i)
             Horn(c, 0.4f * static_cast<float>(i), i == 3 ? 1.4f : 0.38f, NoteHz(-2.0f - static_cast<float>(i)), 0.5f,
                  1200);
         for (float note : {-17.0f, -14.0f, -10.0f}) Horn(c, 1.2f, 1.5f, NoteHz(note), 0.25f, 800);
     }},
    {"generic_blip", kEffect, false, 0.25f, 0.45f,
     [](Canvas& c) {
         Pluck(c, 0, 660, 0.05f, 0.6f);
         Pluck(c, 0.07f, 880, 0.06f, 0.6f);
     }},
    {"bgm_zombietown_theme", kMusic, true, 32 * 0.6f, 0.70f, ZombietownTheme},
    {"bgm_night_wind", kMusic, true, 24.0f, 0.60f, NightWind},
    {"menu_theme", kMusic, true, 16 * 60.0f / 84.0f, 0.65f, MenuTheme},
    {"menu_stinger", kMusic, false, 3.6f, 0.65f, MenuStinger},
});

// Exact and case-sensitive; null tells the callers that the name has no recipe.
const Recipe* Find(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (r.name == name) return &r;
    return nullptr;
}

// `words` is a space-separated list; matching ignores case.
bool HasWord(std::string_view name, std::string_view words) {
    std::string lower(name);
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII name can hold.
    // Only the name is lowered, so the word lists must be written in lower case.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    while (!words.empty()) {
        const std::size_t space = words.find(' ');
        // Words match anywhere inside the name, so "die" is also found in "soldier". The list must
        // keep single spaces, because a doubled one would yield an empty word, which every name
        // contains.
        if (lower.find(words.substr(0, space)) != std::string::npos) return true;
        words = space == std::string_view::npos ? std::string_view{} : words.substr(space + 1);
    }
    return false;
}

// Ramps the first 1 ms and the last 8 ms from and to zero, since a clip that starts or stops at a
// non-zero level clicks. The lengths are capped at the clip's size, and an empty clip passes
// through without dividing by zero.
void FadeEdges(std::vector<float>& s) {
    const std::size_t in = std::min(s.size(), static_cast<std::size_t>(0.001f * kRate));
    const std::size_t out = std::min(s.size(), static_cast<std::size_t>(0.008f * kRate));
    for (std::size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}
}  // namespace

// Built on the first call, in table order, and unchanged after that. C++ runs the initialiser once
// even if two threads arrive together, which matters because AudioOutput also walks the list on
// its maker thread.
const std::vector<std::string_view>& ClipSynth::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const Recipe& r : kRecipes) v.push_back(r.name);
        return v;
    }();
    return names;
}

// True for exact recipe names only; AudioOutput asks this first and turns to StandIn when it is
// false.
bool ClipSynth::Makes(std::string_view name) { return Find(name) != nullptr; }

std::string_view ClipSynth::StandIn(std::string_view name) {
    // First match wins: "zombie_bite_loop" is music before it is a bite.
    struct Rule {
        std::string_view words;
        std::string_view clip;
    };
    // Order decides between several matches: "shotgun_reload" holds both "reload" and "shot" and
    // gets the reload because that rule stands earlier. Each clip named here must be a recipe,
    // since Make uses the result without checking it.
    static constexpr std::array rules = std::to_array<Rule>({
        {"music bgm theme song loop", "menu_theme"},
        {"reload", "reload"},
        {"shot shoot fire gun", "shot_pistol"},
        {"click button tap press ui_", "button_click"},
        {"explo blast bomb boom", "drum_explosion"},
        {"bite attack", "zombie_bite"},
        {"zombie groan moan", "zombie_groan"},
        {"die death dead", "player_die"},
        {"hurt hit damage pain", "bullet_hit"},
        {"win won complete success victory", "level_complete"},
        {"lose lost fail game_over", "level_failed"},
        {"pickup coin reward buy health unlock", "pickup_health"},
        {"beep count timer tick", "countdown_beep"},
    });
    for (const Rule& rule : rules)
        if (HasWord(name, rule.words)) return rule.clip;
    return "generic_blip";
}

SynthClip ClipSynth::Make(std::string_view name) {
    const Recipe* recipe = Find(name);
    if (!recipe) recipe = Find(StandIn(name));
    Canvas canvas(recipe->seconds, recipe->loops, dsp::Seed(recipe->name));
    recipe->make(canvas);
    std::vector<float>& s = canvas.Samples();
    // Fading comes before the peak is measured, so the level is set from what will be heard.
    // Looping clips are skipped because a fade would leave a dip at each repeat.
    if (!recipe->loops) FadeEdges(s);

    float peak = 0;
    for (float x : s) peak = std::max(peak, std::fabs(x));
    // A painted peak of 2.0 with a recipe peak of 0.8 gives a scale of 0.4, and the loudest sample
    // becomes 26214. A silent canvas gets 0, which avoids dividing by zero.
    const float scale = peak > 0 ? recipe->peak / peak : 0.0f;
    SynthClip clip{std::string(recipe->name), recipe->kind, recipe->loops, {}};
    clip.samples.reserve(s.size());
    // Clamping guards against rounding past full scale, and multiplying by 32767 keeps both signs
    // within 16 bits.
    for (float x : s)
        clip.samples.push_back(static_cast<std::int16_t>(std::lround(std::clamp(x * scale, -1.0f, 1.0f) * 32767.0f)));
    return clip;
}

}  // namespace frontend
