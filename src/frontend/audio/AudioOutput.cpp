#include "frontend/audio/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frontend/audio/ClipSynth.h"
#include "frontend/audio/PeakLimiter.h"
#include "frontend/audio/SoundCues.h"
#include "frontend/audio/SpatialMix.h"
#include "frontend/audio/WavFile.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/prefs/Preferences.h"

namespace frontend {
namespace {
constexpr int kChannels = 32;
// Every channel at half its volume: a few loud sounds at once (bites on a
// hurt player over the music) add up under full scale, and the limiter at the
// end of the mix holds down the rare moment when more pile up.
constexpr float kMixHeadroom = 0.5f;
// The stored preference the main menu's mute button flips; 1 is silence.

struct Loaded {
    std::string name;  // what was made: a stand-in's own name for an unknown clip
    ClipKind kind = ClipKind::Effect;
    Mix_Chunk* chunk = nullptr;
};

// Transparent lookup: a play's clip name finds its sound without building a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Channel {
    const Loaded* clip = nullptr;  // null when the channel is free
    engine::AudioPlay play;        // clip left empty: `clip` names it
    std::uint64_t started = 0;     // play order, to pick the oldest one-shot to cut
    bool paused = false;
    float volume = 0, left = 1, right = 1;
};

int Percent(int value) { return std::clamp(value, 0, 100); }
}  // namespace

struct AudioOutput::Impl {
    bool open = false;
    int master = 100, music = 100, effects = 100;
    std::unordered_map<std::string, Loaded, NameHash, std::equal_to<>> clips;
    std::unordered_map<std::string, std::string_view, NameHash, std::equal_to<>> standIns;
    std::array<Channel, kChannels> channels;
    std::uint64_t plays = 0;
    SoundCues cues;
    std::vector<engine::AudioPlay> cued;  // the window's own, started with the next frame's
    // The mix is summed in floats (no clamping per sound) and limited once at
    // its end, on the mixer's thread; only that thread touches it once it runs.
    std::optional<PeakLimiter> limiter;

    // Making every clip takes a good part of a second, so it runs beside the
    // game's first frames; each clip joins the mixer on the first Frame after it
    // is made. A looped play that asked for a clip not made yet starts then.
    std::thread maker;
    std::atomic<bool> stopMaking{false};
    std::mutex madeLock;
    struct Made {
        std::string name;
        ClipKind kind;
        std::string wav;
    };
    std::vector<Made> made;  // under madeLock
    std::size_t clipsWanted = 0;
    std::vector<engine::AudioPlay> waiting;

    struct Listener {
        engine::Vec3 position, forward;
        float heard;  // the engine's listener volume, 0 while muted
        bool paused;
    };

    bool OpenDevice();
    void StartMaking();
    void StopMaking();
    std::string_view Resolve(const std::string& name);
    void TakeMade(const Listener& listener);
    int FreeChannel() const;
    void Apply(int channel, const Listener& listener);
    void Start(const engine::AudioPlay& play, const Listener& listener);
    void StopLooped(std::uint32_t source);
    float Setting(ClipKind kind) const {
        return static_cast<float>(master) / 100.0f * static_cast<float>(kind == ClipKind::Music ? music : effects) / 100.0f;
    }
    void Close();
};

bool AudioOutput::Impl::OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Debug::LogWarning(std::string("No sound: the audio system cannot start: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(ClipSynth::kSampleRate, AUDIO_F32SYS, 2, 1024) != 0) {
        engine::Debug::LogWarning(std::string("No sound: no audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    int rate = 0, layout = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &layout);
    // SDL converts to the device's own format after the mix, so this holds on any device.
    if (format == AUDIO_F32SYS && layout == 2) {
        limiter.emplace(rate);
        Mix_SetPostMix(
            [](void* self, Uint8* stream, int bytes) {
                static_cast<PeakLimiter*>(self)->Process(reinterpret_cast<float*>(stream),
                                                         static_cast<std::size_t>(bytes) / (2 * sizeof(float)));
            },
            &*limiter);
    }
    return true;
}

void AudioOutput::Impl::StartMaking() {
    clipsWanted = ClipSynth::Names().size();
    maker = std::thread([this] {
        for (std::string_view name : ClipSynth::Names()) {
            if (stopMaking) return;
            SynthClip clip = ClipSynth::Make(name);
            Made one{std::move(clip.name), clip.kind, EncodeWav(clip.samples, ClipSynth::kSampleRate)};
            std::lock_guard lock(madeLock);
            made.push_back(std::move(one));
        }
    });
}

void AudioOutput::Impl::StopMaking() {
    stopMaking = true;
    if (maker.joinable()) maker.join();
}

void AudioOutput::Impl::TakeMade(const Listener& listener) {
    std::vector<Made> ready;
    {
        std::lock_guard lock(madeLock);
        ready.swap(made);
    }
    if (ready.empty()) return;
    for (Made& clip : ready) {
        // The mixer converts to the device's own rate and layout while it loads.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(clip.wav.data(), static_cast<int>(clip.wav.size())), 1);
        if (!chunk) {
            engine::Debug::LogWarning("Sound clip could not be loaded: " + clip.name + ": " + Mix_GetError());
            --clipsWanted;
            continue;
        }
        clips.emplace(clip.name, Loaded{clip.name, clip.kind, chunk});
    }
    for (const engine::AudioPlay& play : std::exchange(waiting, {})) Start(play, listener);
}

// The clip a name is heard as: itself, or once and with a log line, its stand-in.
std::string_view AudioOutput::Impl::Resolve(const std::string& name) {
    if (ClipSynth::Makes(name)) return name;
    if (auto it = standIns.find(name); it != standIns.end()) return it->second;
    const std::string_view standIn = ClipSynth::StandIn(name);
    // Once per name: a clip a scene plays every second must not flood the log.
    engine::Debug::LogWarning("Sound clip has no sound of its own, played as " + std::string(standIn) + ": " + name);
    standIns.emplace(name, standIn);
    return standIn;
}

void AudioOutput::Impl::StopLooped(std::uint32_t source) {
    std::erase_if(waiting, [source](const engine::AudioPlay& p) { return p.source == source; });
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = channels[static_cast<std::size_t>(ch)];
        if (c.clip && c.play.looped && c.play.source == source) {
            Mix_HaltChannel(ch);
            c.clip = nullptr;
        }
    }
}

int AudioOutput::Impl::FreeChannel() const {
    for (int ch = 0; ch < kChannels; ++ch)
        if (!channels[static_cast<std::size_t>(ch)].clip && !Mix_Playing(ch)) return ch;
    // Every channel busy: the oldest one-shot gives way; music is never cut for an effect.
    int oldest = -1;
    for (int ch = 0; ch < kChannels; ++ch) {
        const Channel& c = channels[static_cast<std::size_t>(ch)];
        if (c.clip && !c.play.looped &&
            (oldest < 0 || c.started < channels[static_cast<std::size_t>(oldest)].started))
            oldest = ch;
    }
    return oldest;
}

void AudioOutput::Impl::Apply(int ch, const Listener& listener) {
    Channel& c = channels[static_cast<std::size_t>(ch)];
    const SpatialGain placed = Place(c.play, listener.position, listener.forward);
    c.volume = std::clamp(c.play.volume * placed.gain * Setting(c.clip->kind) * listener.heard, 0.0f, 1.0f);
    c.left = placed.left;
    c.right = placed.right;
    Mix_Volume(ch, static_cast<int>(std::lround(c.volume * kMixHeadroom * MIX_MAX_VOLUME)));
    Mix_SetPanning(ch, static_cast<Uint8>(std::lround(c.left * 255)), static_cast<Uint8>(std::lround(c.right * 255)));
}

void AudioOutput::Impl::Start(const engine::AudioPlay& play, const Listener& listener) {
    if (play.looped) StopLooped(play.source);  // playing a looped source again starts it over
    const auto found = clips.find(Resolve(play.clip));
    if (found == clips.end()) {
        // Not made yet: a loop starts once it is (a one-shot that late would be out of place).
        if (play.looped && clips.size() < clipsWanted) waiting.push_back(play);
        return;
    }
    const Loaded* sound = &found->second;
    const int ch = FreeChannel();
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    Channel& c = channels[static_cast<std::size_t>(ch)];
    c.clip = sound;
    c.play.position = play.position;
    c.play.volume = play.volume;
    c.play.spatialBlend = play.spatialBlend;
    c.play.minDistance = play.minDistance;
    c.play.maxDistance = play.maxDistance;
    c.play.looped = play.looped;
    c.play.source = play.source;
    c.started = ++plays;
    // Volume and pan are set before the channel starts, so no sound is ever
    // mixed at what the channel's last sound was left at.
    Apply(ch, listener);
    if (Mix_PlayChannel(ch, sound->chunk, play.looped ? -1 : 0) < 0) {
        c.clip = nullptr;
        return;
    }
    c.paused = listener.paused;
    if (c.paused) Mix_Pause(ch);
}

void AudioOutput::Impl::Close() {
    if (!open) return;
    StopMaking();
    engine::AudioFeed::Close();
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    limiter.reset();
    for (auto& [name, loaded] : clips) Mix_FreeChunk(loaded.chunk);
    clips.clear();
    standIns.clear();
    channels = {};
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open = false;
}

AudioOutput::AudioOutput(std::string mutedKey) : impl_(std::make_unique<Impl>()), mutedKey_(std::move(mutedKey)) {}

AudioOutput::~AudioOutput() { impl_->Close(); }

bool AudioOutput::Open() {
    if (impl_->open) return true;
    if (!impl_->OpenDevice()) return false;
    impl_->StartMaking();
    impl_->open = true;
    engine::AudioFeed::Open();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    engine::Debug::Log("Sound on " + std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?") +
                       ", " + std::to_string(rate) + " Hz");
    return true;
}

bool AudioOutput::IsOpen() const { return impl_->open; }

void AudioOutput::FinishMakingClips() {
    if (impl_->maker.joinable()) impl_->maker.join();
}

void AudioOutput::SetVolumes(int masterPercent, int musicPercent, int effectsPercent) {
    impl_->master = Percent(masterPercent);
    impl_->music = Percent(musicPercent);
    impl_->effects = Percent(effectsPercent);
}

void AudioOutput::Frame(const engine::Vec3& listenerPosition, const engine::Vec3& listenerForward) {
    Impl& m = *impl_;
    if (!m.open) return;
    // A fresh process state (a new console run, a test) closes the feed; the output keeps listening.
    if (!engine::AudioFeed::IsOpen()) engine::AudioFeed::Open();
    // Channels the mixer has finished since the last frame are free again; the
    // mixer's thread is never called back into.
    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = m.channels[static_cast<std::size_t>(ch)];
        if (c.clip && !Mix_Playing(ch)) c.clip = nullptr;
    }

    const bool muted = platform::Preferences::GetInt(mutedKey_, 0) != 0;
    const Impl::Listener listener{listenerPosition, listenerForward, muted ? 0.0f : engine::AudioListener::Volume(),
                            engine::AudioListener::Paused()};
    m.TakeMade(listener);
    engine::AudioFeed::Drain([&m, &listener](const engine::AudioPlay& play) {
        if (play.kind == engine::AudioPlay::Kind::Stop) m.StopLooped(play.source);
        else m.Start(play, listener);
    });
    for (const engine::AudioPlay& play : m.cued) m.Start(play, listener);
    m.cued.clear();

    for (int ch = 0; ch < kChannels; ++ch) {
        Channel& c = m.channels[static_cast<std::size_t>(ch)];
        if (!c.clip) continue;
        m.Apply(ch, listener);
        if (listener.paused != c.paused) {
            if (listener.paused) Mix_Pause(ch);
            else Mix_Resume(ch);
            c.paused = listener.paused;
        }
    }
}

void AudioOutput::Cue(const present::DrawView& view) {
    Impl& m = *impl_;
    if (!m.open) return;
    const std::vector<engine::AudioPlay>& plays = m.cues.Frame(view);
    m.cued.insert(m.cued.end(), plays.begin(), plays.end());
}

std::vector<AudioOutput::Voice> AudioOutput::Sounding() const {
    std::vector<Voice> voices;
    for (const Channel& c : impl_->channels)
        if (c.clip) voices.push_back({c.clip->name, c.play.looped, c.volume, c.left, c.right, c.paused});
    return voices;
}

}  // namespace frontend
