// Every clip the game's scenes name has a sound of its own, so no player ever
// hears a stand-in for a gun, a zombie or a result.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/LocationDamage.h"
#include "frontend/audio/ClipSynth.h"
#include "level/GameController.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/kit/AI.h"
#include "platform/kit/NpcHealth.h"
#include "platform/kit/ExplosiveDrum.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/HealthPickup.h"
#include "platform/kit/Weapon.h"
#include "platform/storage/DataFolder.h"
#include "state/GameManager.h"
#include "state/Scenes.h"
#include "support/TempFolder.h"

using engine::Engine;

namespace {
template <class T, class F>
void Collect(std::set<std::string>& names, F clips) {
    for (T* c : Engine::FindAll<T>(true))
        for (const std::string& clip : clips(*c))
            if (!clip.empty()) names.insert(clip);
}
}  // namespace

TEST(ContentClips, EveryClipTheScenesNameIsMade) {
    testsupport::TempFolder data;
    platform::DataFolder::SetOverride(data.Path());
    std::set<std::string> names;
    const auto collect = [&names] {
        using V = std::vector<std::string>;
        Collect<engine::AudioSource>(names, [](auto& s) { return V{s.clip}; });
        Collect<kit::Weapon>(names, [](auto& w) { return V{w.fireSound, w.reloadSound, w.emptySound}; });
        Collect<kit::AI>(names, [](auto& a) { return V{a.attackSound}; });
        Collect<kit::NpcHealth>(names, [](auto& d) { return V{d.dieSound}; });
        Collect<kit::PlayerController>(names, [](auto& p) { return V{p.dieSound, p.hurtSound}; });
        Collect<kit::HealthPickup>(names, [](auto& h) { return V{h.pickupSound}; });
        Collect<kit::ExplosiveDrum>(names, [](auto& e) { return V{e.explosionSound}; });
        Collect<LocationDamage>(names, [](auto& l) { return V{l.headShot}; });
        Collect<GameController>(names, [](auto& g) { return V{g.SFX_Elements.LevelCompleteSFX, g.SFX_Elements.LevelFailedSFX}; });
    };
    // The menus' music and buttons, however many of the scenes are built out.
    for (Scenes scene : kAllScenes) {
        ASSERT_TRUE(Engine::LoadScene(SceneName(scene))) << SceneName(scene);
        Engine::RunFrames(10);
        collect();
    }
    ASSERT_TRUE(Engine::LoadScene("TestStage"));  // reached by name only: its guns and drums
    Engine::RunFrames(10);
    collect();
    for (int level : {1, 5, 20}) {  // the first wave spawns zombies, their pick-ups and drums
        GameManager::Instance().CurrentLevel = level;
        Engine::LoadScene("GamePlay");
        Engine::RunFrames(10);
        collect();
    }
    // Guns, zombies, the drum, the pick-up, the results and the music all took part.
    EXPECT_GE(names.size(), 20u);
    for (const std::string& name : names) EXPECT_TRUE(frontend::ClipSynth::Makes(name)) << name;
}
