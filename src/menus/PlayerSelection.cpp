/*
 * Runs a gun shop on two indices: current, the entry whose details are on show, and GunNumber, the
 * gun that buying and playing act on. Previous and Next move current and go through GetPlayerInfo,
 * which brings GunNumber along; the GunNumer buttons change GunNumber alone, so the two can
 * differ. Update redraws coins and ownership from the stored preferences each frame, so Buy and
 * watchadd need only write them. PlayLevel stores the chosen gun and starts a routine that loads
 * the next scene, with async marking the load as begun.
 */
#include "menus/PlayerSelection.h"

#include <string>

#include "combat/CoinBalance.h"
#include "combat/Saturating.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "platform/text/Texts.h"
#include "state/GameInitializer.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"
#include "state/SaveData.h"

using platform::Preferences;

namespace {

// The level the played mode has reached. Won levels advance the counter of the
// current mode, so that is the one a gun's requirement is measured against.
int LevelReached() {
    const SaveData* save = SaveData::Instance.get();
    const int32_t* counter = save ? save->ModeLevel() : nullptr;
    // Without a save record or a mode counter the level counts as 1, so a gun requiring level 1 is
    // open and one requiring 2 is locked.
    return counter ? *counter : 1;
}

bool InGuns(int g) { return g >= 0 && g < PlayerSelection::kGuns; }

}  // namespace

bool PlayerSelection::Owned(int g) {
    if (!InGuns(g)) return false;
    return g == 0 || Preferences::GetInt(PrefKeys::GunKey(g)) == 1;
}

bool PlayerSelection::LockedGun(int g) const {
    // An index with no entry counts as not locked, which leaves ownership alone to decide in
    // PlayLevel.
    if (g < 0 || g >= static_cast<int>(Players.size())) return false;
    return LevelReached() < Players[static_cast<size_t>(g)].LevelRequired;
}

void PlayerSelection::Start() {
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetPaused(false);
    if (engine::Slider* bar = Selection_UI.FillBar.Get()) bar->SetValue(0);
    engine::SetActive(Selection_UI.LoadingScreen, false);
    if (!GameManager::Instance().Initialized) InitializeGame();
    // Comes after the initialization because its lock check reads the save record, and would take
    // the level as 1 without one.
    GetPlayerInfo();
    platform::Input::SetPointerVisible(true);
}

void PlayerSelection::InitializeGame() { InitializeGameState(); }

void PlayerSelection::GetPlayerInfo() {
    // Runs before the range check below, so an index out of range hides all the player objects and
    // leaves GunNumber as it was.
    for (size_t i = 0; i < Players.size(); ++i) {
        const bool shown = static_cast<int>(i) == current;
        engine::SetActive(Players[i].PlayerObject, shown);
        if (shown) GunNumber = current;
    }
    if (current < 0 || current >= static_cast<int>(Players.size())) {
        engine::Debug::LogError("Player->" + std::to_string(current) + " has not been assigned in the inspector !");
        return;
    }
    PlayerAttributes& entry = Players[static_cast<size_t>(current)];
    // The stats are out of 100 and a fill goes up to 1: a Range of 75 fills 0.75 of the bar.
    if (engine::Image* bar = Selection_UI.Speed_Bar.Get()) bar->SetFillAmount(static_cast<float>(entry.Range) / 100.0f);
    if (engine::Image* bar = Selection_UI.Handling_Bar.Get())
        bar->SetFillAmount(static_cast<float>(entry.Accurracy) / 100.0f);
    if (engine::Image* bar = Selection_UI.Acceleration_Bar.Get())
        bar->SetFillAmount(static_cast<float>(entry.Damage) / 100.0f);
    entry.Locked = LockedGun(current);
    // Looks at the level alone; Update sets the same flag with ownership included.
    if (engine::Button* play = Selection_UI.PlayBtn.Get()) play->interactable = !entry.Locked;
    // With a single entry, current is both first and last, so both arrows are hidden.
    const bool last = current == static_cast<int>(Players.size()) - 1;
    engine::SetActive(Selection_UI.PrevBtn, current != 0);
    engine::SetActive(Selection_UI.NextBtn, !last);
}

void PlayerSelection::Previous() {
    if (current <= 0) return;
    --current;
    GetPlayerInfo();
}

void PlayerSelection::Next() {
    // The size is cast before 1 is taken off, so an empty list gives -1 and returns here; unsigned
    // arithmetic would wrap to a huge number.
    if (current >= static_cast<int>(Players.size()) - 1) return;
    ++current;
    GetPlayerInfo();
}

void PlayerSelection::Update() {
    Coins = Preferences::GetInt(PrefKeys::Coins);
    if (engine::Text* cash = CurentCash.Get()) cash->text = "$" + std::to_string(Coins);

    if (InGuns(GunNumber)) {
        for (size_t k = 0; k < Gun.size(); ++k) engine::SetActive(Gun[k], static_cast<int>(k) == GunNumber);
        if (engine::Text* price = GunPriceTxt.Get(); price && GunNumber < static_cast<int>(GunPrices.size()))
            price->text = "$" + std::to_string(GunPrices[static_cast<size_t>(GunNumber)]);
        const bool owned = Owned(GunNumber);
        engine::SetActive(BuyButton, !owned);
        engine::SetActive(playButton, owned);
        engine::Button* play = Selection_UI.PlayBtn.Get();
        if (owned && play) play->sceneObject()->SetActive(true);
        // The play control follows the gun that play would store, which the gun
        // buttons can change while another entry's details are on show.
        if (play) play->interactable = owned && !LockedGun(GunNumber);
    }

    if (current >= 0 && current < static_cast<int>(Players.size())) {
        // The details follow current, not GunNumber: a gun button changes the model and the price
        // but not this text and picture.
        const PlayerAttributes& entry = Players[static_cast<size_t>(current)];
        if (engine::Text* info = Selection_UI.InfoText.Get()) {
            if (entry.InfoKey.empty()) info->text = entry.Info;
            else platform::Texts::SetWithEnglish(*info, entry.InfoKey, entry.Info);
        }
        engine::Image* picture = Selection_UI.InfoImage.Get();
        if (const engine::Image* source = entry.imgInfo.Get(); picture && source) picture->sprite = source->sprite;
    }

    // From 0.9 on the bar is drawn full: a progress of 0.5 shows as 0.5, and 0.92 as 1.
    if (engine::Slider* bar = Selection_UI.FillBar.Get(); bar && async)
        bar->SetValue(async->progress() >= 0.9f ? 1.0f : async->progress());
}

void PlayerSelection::Buy() {
    const int g = GunNumber;
    // Gun 0 and a gun without a price leave by the same panel as too few coins; the check also
    // keeps the index into GunPrices in range.
    if (g < 1 || g >= kGuns || g >= static_cast<int>(GunPrices.size())) {
        engine::SetActive(InsuffCoinsPanel, true);
        return;
    }
    if (Owned(g)) {
        // The buy control is hidden for an owned gun; paying twice would only lose coins.
        engine::Debug::LogWarning("Gun->" + std::to_string(g) + " is already owned !");
        return;
    }
    const int price = GunPrices[static_cast<size_t>(g)];
    // The stored balance now, not the one read in the last frame: a second
    // purchase in the same frame must not spend the same coins again.
    const int balance = Preferences::GetInt(PrefKeys::Coins);
    // A balance equal to the price is enough: 500 coins buy a gun priced 500 and leave 0.
    if (balance < price) {
        engine::SetActive(InsuffCoinsPanel, true);
        return;
    }
    {
        // One write: a crash between the two must not leave the gun owned and unpaid.
        platform::PreferenceBatch purchase;
        Preferences::SetInt(PrefKeys::GunKey(g), 1);
        // The price is widened to 64 bits before it is negated, so the negation cannot overflow. A
        // balance of 700 and a price of 500 store 200.
        Preferences::SetInt(PrefKeys::Coins, SaturatingAdd(balance, -static_cast<int64_t>(price)));
    }
    engine::SetActive(PurchasedPanel, true);
}

void PlayerSelection::PurchasedOk() { engine::SetActive(PurchasedPanel, false); }

void PlayerSelection::watchadd() {
    engine::SetActive(InsuffCoinsPanel, false);
    AdCoins = CoinBalance::Add(100);
}

void PlayerSelection::closepanel() { engine::SetActive(InsuffCoinsPanel, false); }

void PlayerSelection::PlayLevel() {
    // Once LevelStart has set async it stays set, so a second press cannot begin another load.
    if (async) return;
    // Checked here as well as on the button, because the console can call PlayLevel by name
    // whatever the button's state.
    if (!Owned(GunNumber) || LockedGun(GunNumber)) {
        engine::Debug::LogWarning("Gun->" + std::to_string(GunNumber) +
                                  " is not owned or needs a higher level; the level was not started !");
        return;
    }
    Preferences::SetInt(PrefKeys::SelectedGun, GunNumber);
    GameManager& gm = GameManager::Instance();
    gm.SessionStatus = 1;
    // CurrentPlayer counts from 1, so entry 2 is stored as 3. It follows current, while the stored
    // gun follows GunNumber.
    gm.CurrentPlayer = current + 1;
    StartRoutine(LevelStart());
}

engine::Routine PlayerSelection::LevelStart() {
    // Kept in the member before the wait, so that Update can draw its progress and Loading reports
    // true meanwhile.
    async = engine::Engine::LoadSceneInBackground(SceneName(NextScene));
    engine::SetActive(Selection_UI.LoadingScreen, true);
    co_await engine::WaitForLoad(async);
}

void PlayerSelection::BackBtn() { engine::Engine::LoadScene(SceneName(PreviousScene)); }

void PlayerSelection::ShowAds(int /*id*/) {}
