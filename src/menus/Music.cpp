/*
 * Keeps the first object to wake alive across scene loads and has later ones destroy themselves;
 * the mute switch is a stored preference and touches no audio here.
 */
#include "menus/Music.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/Preferences.h"
#include "state/PrefKeys.h"

engine::Ref<Music> Music::Instance;

void Music::Awake() {
    if (Instance.Get() && Instance.Get() != this) {
        engine::Engine::Destroy(sceneObject());
        return;
    }
    Instance = this;
    engine::Engine::KeepAcrossScenes(sceneObject());
}

void Music::ToggleSounds() {
    const int muted = platform::Preferences::GetInt(PrefKeys::Muted, 0);
    platform::Preferences::SetInt(PrefKeys::Muted, muted == 0 ? 1 : 0);
}
