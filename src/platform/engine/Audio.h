#pragma once
// Audio: sources that play a named clip once or looped, the global pause and
// the global listener volume. Headless, a source records its last plays and
// every play is told to the platform events as "sound CLIP". While a sound
// output has opened the play feed, every play and stop is also queued for it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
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
    AudioSource();

    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;  // plays each time the source is enabled on an active object
    float volume = 1.0f;
    int priority = 128;
    float spatialBlend = 0.0f;  // 0: heard flat, 1: placed at the object
    float minDistance = 1.0f;   // full volume within, fading beyond ...
    float maxDistance = 500.0f; // ... and silent past this

    void Play();  // plays `clip`, looped when `loop`
    void PlayOnce(const AudioClip& oneShot, float volumeScale = 1.0f);
    void Stop();  // ends the looped play; one-shots already started ring out
    bool isPlaying() const { return playing_; }

    struct Played {
        AudioClip clip;
        bool looped = false;
    };
    // Oldest first; only the last kHistory plays.
    const std::vector<Played>& History() const { return history_; }
    static constexpr std::size_t kHistory = 32;

    // A positional one-shot not tied to a source (the kit's hit and blast sounds).
    static void PlayClipAt(const AudioClip& clip, Vec3 position, float volume = 1.0f);
    static void PlayClipAt(const AudioClip& clip, Vec3 position, float volume, float spatialBlend,
                                float minDistance, float maxDistance);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioFeed;
    void Record(const AudioClip& played, bool looped, float playVolume);
    void QueueLoop();  // tells the feed of the loop this source is playing
    std::vector<Played> history_;
    std::uint32_t id_;
    bool playing_ = false;
};

// What the sources played, for the one sound output that turns it into sound.
// Closed (the default, and always headless) it records nothing and costs nothing.
struct AudioPlay {
    enum class Kind { Play, Stop };
    Kind kind = Kind::Play;
    AudioClip clip;           // empty for Stop
    Vec3 position;            // where it was played, in world space
    float volume = 1.0f;      // the source's volume times the play's own scale
    float spatialBlend = 0.0f;
    float minDistance = 1.0f, maxDistance = 500.0f;
    bool looped = false;
    std::uint32_t source = 0;  // the playing source; 0 for a play at a point
};

class AudioFeed {
public:
    static constexpr std::size_t kCapacity = 256;  // plays kept between two drains; later ones are dropped

    // Opening queues a play for every loop already playing, so a sound output
    // that starts after a scene's music began still hears it. Opening an open feed does nothing.
    static void Open();
    static void Close();  // forgets what was queued
    static bool IsOpen();
    // Hands over what was queued since the last drain, oldest first, and empties
    // the queue. Once the queue has grown to its size, recording reuses its
    // entries, so a steady frame of gunfire allocates nothing.
    static void Drain(const std::function<void(const AudioPlay&)>& visit);
    static std::size_t Dropped();  // plays lost to a full queue since Open
};

// Every play as it is made, whether a sound output listens or not, for what
// shows sounds on screen (the window's captions). One watcher at a time; none
// by default, and then a play costs nothing more. It only looks: it never
// plays, so the game runs the same with it or without.
class AudioWatch {
public:
    using Watcher = std::function<void(const AudioClip& clip, Vec3 position, bool placed)>;
    static void Set(Watcher watcher);  // an empty one stops watching
};

}  // namespace engine
