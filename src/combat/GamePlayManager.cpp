/*
 * Sets up and scores a zombie-mode level. Awake copies the shop's purchases into the weapon racks,
 * Start resets the counters and places the scenery and the level variant, and Update copies coins
 * and counters to the labels. The five spawn methods differ in how they choose an index and share
 * Place for the checks and the cloning. The counters are static, so the kill step, the head-shot
 * award and EnemisSpawn use them without holding an instance.
 */
#include "combat/GamePlayManager.h"

#include <algorithm>
#include <string>

#include "combat/Saturating.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Random.h"
#include "platform/kit/PlayerController.h"
#include "platform/kit/WeaponRack.h"
#include "platform/kit/Weapon.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"
#include "state/SaveData.h"

using engine::Debug;
using engine::SceneObject;

engine::Ref<kit::Weapon> GamePlayManager::MyWeapon;
int GamePlayManager::TotalEnimes = 0;
int GamePlayManager::TotalWaves = 0;
int GamePlayManager::HeadShoots = 0;
int GamePlayManager::Totalkills = 0;
int GamePlayManager::Reward = 0;
engine::Ref<GamePlayManager> GamePlayManager::instance;

namespace {

// Each shop gun k is weapon entry k + 2; entries 0 and 1 are the kit's own.
constexpr int kFirstShopEntry = 2;

// A label that is not assigned is skipped, so a scene may leave out any of the score texts.
void Show(const engine::Ref<engine::Text>& label, int value) {
    if (engine::Text* t = label.Get()) t->text = std::to_string(value);
}

// Only ever adds ownership: a gun whose preference is not 1 keeps whatever the rack already says
// about it.
void Arm(kit::WeaponRack& weapons) {
    const int entries = static_cast<int>(weapons.weaponList.size());
    for (int k = 0; k < PrefKeys::GunCount; ++k) {
        if (platform::Preferences::GetInt(PrefKeys::GunKey(k)) != 1) continue;
        const int entry = k + kFirstShopEntry;
        // A rack with 5 entries has no place for gun 3, which needs entry 3 + 2 = 5; the error is
        // logged and the remaining guns are still handled.
        if (entry >= entries) {
            Debug::LogError("GamePlayManager: " + std::string(PrefKeys::GunKey(k)) +
                            " is owned but the weapon list has no entry " + std::to_string(entry) + " !");
            continue;
        }
        weapons.weaponList[static_cast<size_t>(entry)].owned = true;
    }
    const int selected = platform::Preferences::GetInt(PrefKeys::SelectedGun);
    // Stored choice 0 starts the player with entry 2. A choice outside 0 to GunCount - 1 leaves
    // the rack's own first weapon in place.
    if (selected >= 0 && selected <= PrefKeys::GunCount - 1) weapons.firstWeapon = selected + kFirstShopEntry;
}

}  // namespace

// Statics outlive the components of a scene, so they have to be put back by hand; a static added
// to the class needs its line here too.
void GamePlayManager::ResetForNewProcess() {
    GamePlayManager::MyWeapon = nullptr;
    GamePlayManager::TotalEnimes = 0;
    GamePlayManager::TotalWaves = 0;
    GamePlayManager::HeadShoots = 0;
    GamePlayManager::Totalkills = 0;
    GamePlayManager::Reward = 0;
    GamePlayManager::instance = nullptr;
}

int GamePlayManager::RewardFor(int kills, int headShots) {
    // Whole pairs of head-shots count as one extra kill: 7 kills and 3 head-shots give (7 + 1) x
    // 100 = 800. The sum is done in 64 bits so that large counters reach the clamp without
    // overflowing first.
    const int64_t reward = (static_cast<int64_t>(kills) + headShots / 2) * 100;
    return static_cast<int>(std::clamp<int64_t>(reward, INT32_MIN, INT32_MAX));
}

void GamePlayManager::intro_panel(bool show) {
    if (SceneObject* panel = IntroPanel.Get()) panel->SetActive(show);
}

void GamePlayManager::Awake() {
    // The first manager to wake keeps the slot; a later one does not replace it while the
    // reference still holds.
    if (!instance) instance = this;
    weapon = engine::Engine::FindFirst<kit::WeaponRack>();
    if (!weapon) {
        Debug::LogError("GamePlayManager: no WeaponRack in the scene; the player gets no guns from the shop !");
        return;
    }
    // Every playable character carries the same shop guns, whichever of them
    // the level controller brings out; `weapon` stays the first one.
    for (kit::WeaponRack* weapons : engine::Engine::FindAll<kit::WeaponRack>(true)) Arm(*weapons);
}

void GamePlayManager::Start() {
    // Checked before anything is written: without a save record the counters keep their old values
    // and nothing is placed.
    if (!SaveData::Instance) {
        Debug::LogError("GamePlayManager: no save record (SaveData.Instance) yet; the level is not set up !");
        return;
    }
    SaveData::Instance->Modes = 2;
    MyWeapon = engine::Engine::FindFirst<kit::Weapon>();
    // Level 1 starts at 2. LevelManager keeps a separate total that starts one higher, at
    // CurrentLevel + 2; each kill lowers both by one.
    TotalEnimes = SaturatingAdd(GameManager::Instance().CurrentLevel, 1);
    HeadShoots = 0;
    Totalkills = 0;
    Reward = 0;
    // A resource that was not found becomes an empty template, so a failed load and a failed clone
    // end in the same error below.
    std::optional<engine::Template> mode = engine::Engine::LoadResource("mode2");
    SceneObject* placed =
        engine::Engine::Clone(mode ? *mode : engine::Template{}, pos2, sceneObject()->GetRotation());
    if (!placed) {
        Debug::LogError("GamePlayManager: the resource \"mode2\" could not be placed; no level variant is spawned !");
        return;
    }
    // A variant that could not be placed leaves the retry record as it was.
    if (SpawnSet2()) GameManager::RandomintForRetry = RandomInt2;
}

void GamePlayManager::Update() {
    Coins = platform::Preferences::GetInt(PrefKeys::Coins);
    if (engine::Text* t = RemainingCoins.Get()) t->text = std::to_string(Coins) + "$";
    Show(Headshoottext, HeadShoots);
    Show(HeadshoottextFaild, HeadShoots);
    Show(TotalKillsText, Totalkills);
    Show(TotalKillsTextfaild, Totalkills);
    Show(RewardText, Reward);
    Show(RewardTextfaild, Reward);
    // Worked out after the labels are written, so the reward texts show the value of the previous
    // update.
    Reward = RewardFor(Totalkills, HeadShoots);
}

bool GamePlayManager::Place(const char* operation, const char* setName, const std::vector<engine::Template>& set,
                            const engine::Ref<SceneObject>& at, int& indexField, int index, bool clearRetryFirst) {
    // Stored before any check, so the index field holds the attempted index even when nothing is
    // placed.
    indexField = index;
    // With clearRetryFirst the retry flag is used up even if the placement fails; without it the
    // flag is cleared only after a successful clone. Callers must read isretry before calling,
    // since it may be false afterwards.
    if (clearRetryFirst) GameManager::isretry = false;
    // An empty set fails here for every index, which also covers the random draws made from an
    // empty list.
    if (index < 0 || index >= static_cast<int>(set.size())) {
        Debug::LogError(std::string("GamePlayManager.") + operation + ": index " + std::to_string(index) +
                        " is out of range of " + setName + " (" + std::to_string(set.size()) +
                        " templates); no level variant is placed !");
        return false;
    }
    const SceneObject* marker = at.Get();
    if (!marker) {
        Debug::LogError(std::string("GamePlayManager.") + operation + ": the placement transform of " + setName +
                        " has not been assigned in the inspector !");
        return false;
    }
    SceneObject* placed =
        engine::Engine::Clone(set[static_cast<size_t>(index)], marker->GetPosition(), marker->GetRotation());
    if (!placed) return false;
    if (!clearRetryFirst) GameManager::isretry = false;
    return true;
}

void GamePlayManager::spawnRnadom1() {
    GameManager& gm = GameManager::Instance();
    // A retry reuses the recorded index; otherwise level 3 gives index 2. A CurrentLevel of 0
    // gives -1, which Place rejects.
    const int i = GameManager::isretry ? GameManager::RandomintForRetry : SaturatingAdd(gm.CurrentLevel, -1);
    Place("spawnRnadom1", "Spawnlevels", Spawnlevels, spwanpostion, RandomInt, i, false);
}

void GamePlayManager::spawnRnadom2() { SpawnSet2(); }

// Returns Place's result so that Start records RandomInt2 for a retry only when the variant really
// stands in the scene.
bool GamePlayManager::SpawnSet2() {
    GameManager& gm = GameManager::Instance();
    const int i = GameManager::isretry ? GameManager::RandomintForRetry : SaturatingAdd(gm.CurrentLevel, -1);
    return Place("spawnRnadom2", "Spawnlevels2", Spawnlevels2, spwanpostion2, RandomInt2, i, true);
}

void GamePlayManager::spawnRnadom3() {
    GameManager& gm = GameManager::Instance();
    int i = 0;
    // Level 1 uses template 0 even on a retry, because this test comes before the one on isretry.
    if (gm.CurrentLevel == 1) {
        Debug::Log("randomint" + std::to_string(i));
    } else if (GameManager::isretry) {
        i = GameManager::RandomintForRetry;
    } else {
        i = engine::Random::Range(0, static_cast<int>(Spawnlevels3.size()));
    }
    Place("spawnRnadom3", "Spawnlevels3", Spawnlevels3, spwanpostion3, RandomInt3, i, true);
}

void GamePlayManager::spawnRnadom4() {
    // The retry index is one record shared by all the sets, so it may lie beyond the end of this
    // one; Place's range check catches that.
    const int i = GameManager::isretry ? GameManager::RandomintForRetry
                                       : engine::Random::Range(0, static_cast<int>(Spawnlevels4.size()));
    Place("spawnRnadom4", "Spawnlevels4", Spawnlevels4, spwanpostion4, RandomInt4, i, true);
}

void GamePlayManager::spawnRnadom5() {
    const int i = GameManager::isretry ? GameManager::RandomintForRetry
                                       : engine::Random::Range(0, static_cast<int>(Spawnlevels5.size()));
    Place("spawnRnadom5", "Spawnlevels5", Spawnlevels5, spwanpostion5, RandomInt5, i, true);
}
