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
    if (clip.empty()) return;
    auto& plays = Plays();
    if (plays.size() == kHistory) plays.erase(plays.begin());
    plays.push_back({clip, position, volume, spatialBlend, pitch, minDistance, maxDistance});
    engine::AudioSource::PlayClipAtPoint(clip, position, volume, spatialBlend, minDistance, maxDistance);
}

const std::vector<OneShotSound::Played>& OneShotSound::History() { return Plays(); }

}  // namespace kit
