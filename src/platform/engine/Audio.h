#pragma once
// Audio: sources that play a named clip once or looped, the global pause and
// the global listener volume. Headless, a source records what it played and
// every play is told to the platform events as "sound CLIP".
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

using AudioClip = std::string;  // a clip is named; empty means none

class AudioListener {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    static bool Paused();
    static void SetPaused(bool paused);
    static float Volume();
    static void SetVolume(float volume);  // clamped to 0..1
};

class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;
    float volume = 1.0f;
    int priority = 128;
    float spatialBlend = 0.0f;

    void Play();  // plays `clip`, looped when `loop`
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.0f);
    void Stop();
    bool isPlaying() const { return playing_; }

    struct Played {
        AudioClip clip;
        bool looped;
    };
    const std::vector<Played>& History() const { return history_; }

    // A positional one-shot not tied to a source (the kit's hit and blast sounds).
    static void PlayClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1.0f);

    void Awake() override;
    void OnDisable() override { playing_ = false; }

private:
    void Record(const AudioClip& played, bool looped);
    std::vector<Played> history_;
    bool playing_ = false;
};

}  // namespace engine
