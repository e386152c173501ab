#include "platform/engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Events.h"

namespace engine {
namespace {
bool paused = false;
float listenerVolume = 1.0f;
}  // namespace

void AudioListener::ResetForNewProcess() {
    paused = false;
    listenerVolume = 1.0f;
}

bool AudioListener::Paused() { return paused; }
void AudioListener::SetPaused(bool value) { paused = value; }
float AudioListener::Volume() { return listenerVolume; }
void AudioListener::SetVolume(float volume) {
    listenerVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSource::Awake() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Play() {
    if (clip.empty()) return;
    playing_ = loop;
    Record(clip, loop);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float) {
    if (oneShot.empty()) return;
    Record(oneShot, false);
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::Record(const AudioClip& played, bool looped) {
    history_.push_back({played, looped});
    Events::Emit("sound", played);
}

void AudioSource::PlayClipAtPoint(const AudioClip& clip, Vec3, float) {
    if (clip.empty()) return;
    Events::Emit("sound", clip);
}

}  // namespace engine
