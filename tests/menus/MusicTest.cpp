// The menu music that outlives scene loads and the mute button.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "menus/Music.h"
#include "menus/soudddss.h"
#include "platform/engine/Audio.h"
#include "platform/prefs/Preferences.h"
#include "state/PrefKeys.h"

using namespace menutest;
using platform::Preferences;

namespace {

// Each call builds a new toggle, wired by hand to its button and two sprites. Passing false leaves
// out the Music object, which is the case where a press has to be refused.
void MenuWithMusic(bool withMusic) {
    if (withMusic) Engine::CreateObject("Music")->AddComponent<Music>();
    SceneObject* mute = Engine::CreateObject("MuteButton");
    // A name that matches neither icon, so reading "sound_on" after the first frame shows that the
    // toggle itself has set the sprite.
    mute->AddComponent<engine::Image>()->sprite = "unset";
    auto* toggle = mute->AddComponent<soudddss>();
    toggle->musictoggleButton = mute->AddComponent<engine::Button>();
    toggle->musicOnSprite = "sound_on";
    toggle->musicOffSprite = "sound_off";
}

std::string Icon() { return Named("MuteButton")->GetComponent<engine::Image>()->sprite; }

}  // namespace

TEST_F(MenuTest, MuteButtonStoresTheChoiceSetsTheVolumeAndShowsItsIcon) {
    Open([] { MenuWithMusic(true); });
    EXPECT_EQ(Icon(), "sound_on");
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
    auto* toggle = Engine::FindFirst<soudddss>();
    struct Step {
        int muted;
        float volume;
        const char* icon;
    };
    // Each step is one press, and the state carries over: nothing stored counts as unmuted, so the
    // presses store 1, 0, 1.
    for (const Step s : {Step{1, 0.0f, "sound_off"}, Step{0, 1.0f, "sound_on"}, Step{1, 0.0f, "sound_off"}}) {
        toggle->PasueMusic();
        EXPECT_EQ(Preferences::GetInt(PrefKeys::Muted), s.muted);
        EXPECT_EQ(engine::AudioListener::Volume(), s.volume);
        EXPECT_EQ(Icon(), s.icon);
    }
    // Any stored value but 0 means muted, and toggles to 0.
    Preferences::SetInt(PrefKeys::Muted, 7);
    // The scene is built anew, so the icon has to come from the stored 7 and not from the earlier
    // toggle's state.
    Open([] { MenuWithMusic(true); });
    EXPECT_EQ(Icon(), "sound_off");
    Engine::FindFirst<soudddss>()->PasueMusic();
    EXPECT_EQ(Preferences::GetInt(PrefKeys::Muted), 0);
}

TEST_F(MenuTest, MuteButtonWithoutMusicSaysSoAndChangesNothing) {
    // Instance is static and a Music object outlives its scene, so one from an earlier test could
    // still answer here.
    Music::Instance = nullptr;
    Open([] { MenuWithMusic(false); });
    Engine::FindFirst<soudddss>()->PasueMusic();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No Music object is present, the sound can not be switched !"));
    EXPECT_FALSE(Preferences::HasKey(PrefKeys::Muted));
    EXPECT_EQ(engine::AudioListener::Volume(), 1.0f);
}

TEST_F(MenuTest, OnlyTheFirstMusicObjectLivesThroughAnyNumberOfReturns) {
    Open([] { MenuWithMusic(true); });
    Music* first = Music::Instance.Get();
    ASSERT_NE(first, nullptr);
    // Each reload runs the builder again and so adds another Music object. After the frame only
    // the first may remain, and the newly built toggle must point to that survivor, not to the
    // copy made beside it.
    for (int visit = 0; visit < 4; ++visit) {
        Engine::LoadScene("MenuTestScene");
        Engine::Step();
        EXPECT_EQ(Engine::FindAll<Music>().size(), 1u) << visit;
        EXPECT_EQ(Music::Instance.Get(), first);
        EXPECT_EQ(Engine::FindFirst<soudddss>()->music.Get(), first);
    }
}
