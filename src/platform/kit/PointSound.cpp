/*
 * Plays a clip at a point of the level and keeps a bounded, process-wide record of such plays. The
 * record is written before the sound is started, and an empty clip produces neither.
 */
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

void PointSound::Play(const engine::AudioClip& clip, engine::Vec3 position, SoundMix mix) {
    if (clip.empty()) return;
    Played& entry = engine::NextHistoryEntry(Plays(), kHistory);  // a steady fight allocates nothing
    // Assigning through the base copies all the mix values together; with clip and position set
    // next, nothing the entry held before survives.
    static_cast<SoundMix&>(entry) = mix;
    entry.clip = clip;
    entry.position = position;
    engine::AudioSource::PlayClipAt(clip, position, mix.volume, mix.spatialBlend, mix.minDistance, mix.maxDistance);
}

const std::vector<PointSound::Played>& PointSound::History() { return Plays(); }

}  // namespace kit
