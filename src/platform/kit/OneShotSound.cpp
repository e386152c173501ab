/*
 * Plays a clip at a point in the world and notes the call in a bounded list shared by the whole
 * process. Play fills the entry first and then starts the sound; History hands out that same list
 * by reference, so its contents change with later plays and vanish on a reset.
 */
#include "platform/kit/OneShotSound.h"


namespace kit {

namespace {
std::vector<OneShotSound::Played>& Plays() {
    static std::vector<OneShotSound::Played> plays = [] {
        std::vector<OneShotSound::Played> v;
        v.reserve(OneShotSound::kHistory);  // a steady frame with gunfire allocates nothing
        return v;
    }();
    return plays;
}
}  // namespace

void OneShotSound::ResetForNewProcess() { Plays().clear(); }

void OneShotSound::Play(const engine::AudioClip& clip, engine::Vec3 position, float volume, float spatialBlend,
                        float pitch, float minDistance, float maxDistance) {
    // An empty clip makes no sound and leaves no entry either.
    if (clip.empty()) return;
    Played& entry = engine::NextHistoryEntry(Plays(), kHistory);  // a steady fight allocates nothing
    entry.clip = clip;
    entry.position = position;
    entry.volume = volume;
    entry.spatialBlend = spatialBlend;
    entry.pitch = pitch;
    entry.minDistance = minDistance;
    entry.maxDistance = maxDistance;
    engine::AudioSource::PlayClipAtPoint(clip, position, volume, spatialBlend, minDistance, maxDistance);
}

const std::vector<OneShotSound::Played>& OneShotSound::History() { return Plays(); }

}  // namespace kit
