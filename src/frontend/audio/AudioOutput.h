#pragma once
// The game's sound on the machine's audio device (SDL2_mixer). Open starts
// making every clip (ClipSynth) and listening to the engine's play feed; each
// drawn frame, Frame starts what the sources played since the last one,
// stops looped sources that were stopped or disabled, and sets every sound's
// volume and pan for where the listener now is. The engine's listener volume,
// its audio pause and the stored "Muted" preference act on everything heard.
// Without an audio device the game simply plays silent.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/present/DrawView.h"

namespace frontend {

class AudioOutput {
public:
    // mutedKey: the stored preference that, when not 0, silences everything
    // heard; the game's key table names it, the output only reads it.
    explicit AudioOutput(std::string mutedKey);
    ~AudioOutput();  // stops every sound and closes the device
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // False, with a log line, when there is no audio device (SDL_AUDIODRIVER
    // chooses one, "dummy" or "disk" included). Opening twice is a no-op.
    bool Open();
    bool IsOpen() const;

    // The clips are made beside the first frames after Open and each is heard
    // from the first Frame after it is ready (a looped play waits for its clip,
    // a one-shot asked for earlier is skipped). This waits until all are made,
    // so the next Frame can play any of them: for tests and offscreen runs.
    void FinishMakingClips();

    // Once per drawn frame, after the engine steps of that frame.
    void Frame(const engine::Vec3& listenerPosition, const engine::Vec3& listenerForward);
    // The window's own sounds for this frame's view (footsteps, groans, hits by part, clicks: SoundCues),
    // started by the next Frame with the game's. Before that Frame.
    void Cue(const present::DrawView& view);

    // The player's settings, each clamped to 0..100; music clips follow
    // music, the rest effects, and master scales both. Default 100 each.
    void SetVolumes(int masterPercent, int musicPercent, int effectsPercent);

    // What is sounding as of the last Frame, in channel order (for tests and
    // the console): the clip heard (a stand-in's name for an unknown clip),
    // its volume 0..1 after every setting, and each speaker's share 0..1.
    struct Voice {
        std::string clip;
        bool looped = false;
        float volume = 0;
        float left = 1, right = 1;
        bool paused = false;
    };
    std::vector<Voice> Sounding() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string mutedKey_;
};

}  // namespace frontend
