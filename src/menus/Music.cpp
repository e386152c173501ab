#include "menus/Music.h"

#include "platform/engine/Engine.h"
#include "platform/prefs/PlayerPrefs.h"
#include "state/PrefKeys.h"

engine::Ref<Music> Music::Instance;

void Music::Awake() {
    if (Instance.Get() && Instance.Get() != this) {
        engine::Engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Engine::DontDestroyOnLoad(gameObject());
}

void Music::ToggleSounds() {
    const int muted = platform::PlayerPrefs::GetInt(PrefKeys::Muted, 0);
    platform::PlayerPrefs::SetInt(PrefKeys::Muted, muted == 0 ? 1 : 0);
}
