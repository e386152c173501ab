/*
 * Turns plays into a history kept by each source, a "sound" event and an entry in one shared queue
 * for the sound output. Source plays and point plays both end in Queue, which tells the watcher
 * first and stores an entry only while the feed is open. The output opens the feed, drains it
 * again and again, and closes it. Entries are copies, so a source may be gone before its play is
 * drained. Pause and listener volume are only stored here and change no entry.
 */
#include "platform/engine/Audio.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {
bool paused = false;
float listenerVolume = 1.0f;
std::uint32_t nextSourceId = 1;

// The queue keeps its entries between drains (only `queued` is reset), so a
// clip name assigned into an old entry reuses that entry's string buffer.
struct Feed {
    bool open = false;
    std::vector<AudioPlay> entries;
    // The first `queued` entries are live; those behind them are leftovers kept for their buffers.
    std::size_t queued = 0;
    std::size_t dropped = 0;
};
Feed& TheFeed() {
    static Feed feed;
    return feed;
}

AudioWatch::Watcher& TheWatcher() {
    static AudioWatch::Watcher watcher;
    return watcher;
}

void Queue(AudioPlay::Kind kind, const AudioClip& clip, Vec3 position, float volume, float spatialBlend,
           float minDistance, float maxDistance, bool looped, std::uint32_t source) {
    // Comes before the test for an open feed, so the watcher also hears plays that are not queued.
    // Stops are not told, and a blend above 0 counts as placed.
    if (kind == AudioPlay::Kind::Play && TheWatcher()) TheWatcher()(clip, position, spatialBlend > 0);
    Feed& feed = TheFeed();
    if (!feed.open) return;
    // With 256 entries waiting, the next is counted and dropped. Growing further would move the
    // vector and break the reference a visitor holds during a drain.
    if (feed.queued == AudioFeed::kCapacity) {
        ++feed.dropped;
        return;
    }
    if (feed.queued == feed.entries.size()) feed.entries.emplace_back();
    AudioPlay& p = feed.entries[feed.queued++];
    // Each field is assigned because a reused entry still holds an earlier play; a field added to
    // AudioPlay has to be set here too.
    p.kind = kind;
    p.clip = clip;
    p.position = position;
    p.volume = volume;
    p.spatialBlend = spatialBlend;
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    p.looped = looped;
    p.source = source;
}

float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
}  // namespace

void AudioListener::ResetForNewProcess() {
    paused = false;
    listenerVolume = 1.0f;
    AudioFeed::Close();
}

bool AudioListener::Paused() { return paused; }
void AudioListener::SetPaused(bool value) { paused = value; }
float AudioListener::Volume() { return listenerVolume; }
void AudioListener::SetVolume(float volume) {
    // std::clamp would let NaN through, so a value that is not finite becomes full volume first.
    // 1.7 gives 1 and -2 gives 0.
    listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

AudioSource::AudioSource() : id_(nextSourceId++) {
    // After id 4294967295 the counter wraps to 0 and is moved on to 1.
    if (nextSourceId == 0) nextSourceId = 1;  // 0 stands for "no source"
    history_.reserve(kHistory);  // the first play in a fight takes no room from the heap
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    // playing_ is true only for a loop, so one-shots get no Stop. Enabling the source again
    // restarts the loop only through playOnAwake.
    if (playing_) Queue(AudioPlay::Kind::Stop, {}, {}, 0, 0, 0, 0, false, id_);
    playing_ = false;
}

void AudioSource::Play() {
    if (clip.empty()) return;
    // The end of a one-shot is not tracked, so isPlaying() is true only after a looped play.
    playing_ = loop;
    Record(clip, loop, volume);
}

void AudioSource::PlayOnce(const AudioClip& oneShot, float volumeScale) {
    if (oneShot.empty()) return;
    // playing_ is left alone, so a one-shot does not disturb a running loop. A volume of 0.5 with
    // a scale of 0.5 plays at 0.25.
    Record(oneShot, false, volume * FiniteOr(volumeScale, 1.0f));
}

void AudioSource::Stop() {
    if (playing_) Queue(AudioPlay::Kind::Stop, {}, {}, 0, 0, 0, 0, false, id_);
    playing_ = false;
}

// Adds no history entry and no event, since Record made both when the loop began. Clip, volume and
// position are read as they are now.
void AudioSource::QueueLoop() {
    const SceneObject* holder = sceneObject();
    Queue(AudioPlay::Kind::Play, clip, holder ? holder->GetPosition() : Vec3{}, FiniteOr(volume, 1.0f), spatialBlend,
          minDistance, maxDistance, true, id_);
}

void AudioSource::Record(const AudioClip& played, bool looped, float playVolume) {
    Played& entry = NextHistoryEntry(history_, kHistory);
    entry.clip = played;
    entry.looped = looped;
    Events::Emit("sound", played);
    const SceneObject* holder = sceneObject();
    // The position is taken once, at the moment of the play, and is the origin when the source has
    // no object; the entry does not follow a moving object.
    Queue(AudioPlay::Kind::Play, played, holder ? holder->GetPosition() : Vec3{}, FiniteOr(playVolume, 1.0f),
          spatialBlend, minDistance, maxDistance, looped, id_);
}

void AudioSource::PlayClipAt(const AudioClip& clip, Vec3 position, float volume) {
    PlayClipAt(clip, position, volume, 1.0f, 1.0f, 500.0f);
}

void AudioSource::PlayClipAt(const AudioClip& clip, Vec3 position, float volume, float spatialBlend,
                                  float minDistance, float maxDistance) {
    if (clip.empty()) return;
    Events::Emit("sound", clip);
    // Source 0 is no AudioSource's id, so no Stop queued here refers to this play.
    Queue(AudioPlay::Kind::Play, clip, position, FiniteOr(volume, 1.0f), spatialBlend, minDistance, maxDistance,
          false, 0);
}

void AudioWatch::Set(Watcher watcher) { TheWatcher() = std::move(watcher); }

void AudioFeed::Open() {
    Feed& feed = TheFeed();
    if (feed.open) return;
    // Must be set before the loops are queued below, because Queue ignores entries while the feed
    // is closed.
    feed.open = true;
    feed.entries.reserve(AudioFeed::kCapacity);  // a visitor's reference stays valid while it plays more
    feed.queued = 0;
    feed.dropped = 0;
    // A loop started before the output listened (music of a scene built first) is heard from now.
    for (AudioSource* source : Engine::FindAll<AudioSource>())
        if (source->isPlaying()) source->QueueLoop();
}

void AudioFeed::Close() {
    Feed& feed = TheFeed();
    feed.open = false;
    // Frees the clip buffers too, unlike a drain. The dropped count stays readable until the next
    // Open.
    feed.entries.clear();
    feed.queued = 0;
}

bool AudioFeed::IsOpen() { return TheFeed().open; }

void AudioFeed::Drain(const std::function<void(const AudioPlay&)>& visit) {
    Feed& feed = TheFeed();
    // A visitor that plays more only adds behind what it is handed; those wait for the next drain.
    const std::size_t count = feed.queued;
    // The visitor may play more but must not close or drain the feed, as the loop and the move
    // below need these entries in place.
    for (std::size_t i = 0; i < count; ++i) visit(feed.entries[i]);
    std::move(feed.entries.begin() + static_cast<std::ptrdiff_t>(count),
              feed.entries.begin() + static_cast<std::ptrdiff_t>(feed.queued), feed.entries.begin());
    // If 3 entries were handed over and the visitor added 2, entries 3 and 4 have moved to 0 and
    // 1, and 5 - 3 leaves 2 queued.
    feed.queued -= count;
}

std::size_t AudioFeed::Dropped() { return TheFeed().dropped; }

}  // namespace engine
