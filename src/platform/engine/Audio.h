#pragma once
// Audio: sources that play a named clip once or looped, the global pause and
// the global listener volume. Headless, a source records its last plays and
// every play is told to the platform events as "sound CLIP".
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

using AudioClip = std::string;  // a clip is named; empty means none

// The entry to fill for a new play in a history kept to its last `limit`
// plays, oldest first. Once full, the oldest entry moves to the back and is
// written over, so its clip's storage is reused: steady play allocates nothing.
template <class Entry>
Entry& NextHistoryEntry(std::vector<Entry>& history, std::size_t limit) {
    if (history.size() < limit) {
        if (history.capacity() < limit) history.reserve(limit);
        return history.emplace_back();
    }
    std::rotate(history.begin(), history.begin() + 1, history.end());
    return history.back();
}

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
        bool looped = false;
    };
    // Oldest first; only the last kHistory plays.
    const std::vector<Played>& History() const { return history_; }
    static constexpr std::size_t kHistory = 32;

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
