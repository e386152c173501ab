#include "platform/kit/PointSound.h"


namespace kit {

namespace {
std::vector<PointSound::Played>& Plays() {
    static std::vector<PointSound::Played> plays = [] {
        std::vector<PointSound::Played> v;
        v.reserve(PointSound::kHistory);  // a steady frame with gunfire allocates nothing
        return v;
    }();
    return plays;
}
}  // namespace

void PointSound::ResetForNewProcess() { Plays().clear(); }

void PointSound::Play(const engine::AudioClip& clip, engine::Vec3 position, float volume, float spatialBlend,
                        float pitch, float minDistance, float maxDistance) {
    if (clip.empty()) return;
    Played& entry = engine::NextHistoryEntry(Plays(), kHistory);  // a steady fight allocates nothing
    entry.clip = clip;
    entry.position = position;
    entry.volume = volume;
    entry.spatialBlend = spatialBlend;
    entry.pitch = pitch;
    entry.minDistance = minDistance;
    entry.maxDistance = maxDistance;
    engine::AudioSource::PlayClipAt(clip, position, volume, spatialBlend, minDistance, maxDistance);
}

const std::vector<PointSound::Played>& PointSound::History() { return Plays(); }

}  // namespace kit
