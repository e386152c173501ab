/*
 * Brings the stored mute flag to the player's ears and eyes: a press is passed to the Music
 * component, then the flag is read again and applied.
 */
#include "menus/soudddss.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/Preferences.h"
#include "state/PrefKeys.h"

void soudddss::Start() {
    music = engine::Engine::FindFirst<Music>();
    UpdateIcon();
}

void soudddss::PasueMusic() {
    Music* m = music.Get();
    if (!m) {
        engine::Debug::LogError("No Music object is present, the sound can not be switched !");
        return;
    }
    m->ToggleSounds();
    UpdateIcon();
}

void soudddss::UpdateIcon() {
    const bool muted = platform::Preferences::GetInt(PrefKeys::Muted, 0) != 0;
    // Set before the widgets are looked up, so a missing button or image costs the picture but not
    // the muting.
    engine::AudioListener::SetVolume(muted ? 0.0f : 1.0f);
    engine::Button* button = musictoggleButton.Get();
    engine::Image* image = button ? button->sceneObject()->GetComponent<engine::Image>() : nullptr;
    if (image) image->sprite = muted ? musicOffSprite : musicOnSprite;
}
