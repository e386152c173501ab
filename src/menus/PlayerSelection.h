#pragma once
// The weapon selection and coin shop: one gun at a time with its description,
// picture and three stat bars; guns bought with coins, 100 coins granted from
// the not-enough-coins panel, and the level started with the chosen gun.
// What it decides lives in the stored preferences: "coins", "Gun1" to "Gun7"
// and "SelectedGun".
#include <memory>
#include <vector>

#include "menus/SelectionRecords.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"
#include "state/Scenes.h"

class LevelSelection;

class PlayerSelection : public engine::Component {
public:
    static constexpr int kGuns = 8;

    Scenes PreviousScene = Scenes::SplashScreen;  // loaded by BackBtn
    Scenes NextScene = Scenes::SplashScreen;      // loaded when play starts
    Selection_Elements Selection_UI;
    std::vector<PlayerAttributes> Players;  // entry k describes gun k
    int SequenceID = 0;                     // declared; not read

private:
    std::shared_ptr<engine::SceneLoading> async;  // the load of NextScene once play has started
    int current = 0;                                // the entry on show

public:
    engine::Ref<engine::SceneObject> BuyButton;   // shown for a gun not yet owned
    engine::Ref<engine::SceneObject> playButton;  // shown for an owned gun
    engine::Ref<engine::SceneObject> PurchasedPanel;
    engine::Ref<engine::SceneObject> InsuffCoinsPanel;
    engine::Ref<engine::Text> CurentCash;
    engine::Ref<engine::Text> GunPriceTxt;
    std::vector<engine::Ref<engine::SceneObject>> Gun;  // gun models; entry k shown while gun k is selected
    std::vector<int> GunPrices;                        // price of gun k at index k
    int Coins = 0;                                     // the balance read in the latest frame
    int GunNumber = 0;                                 // the selected gun, 0 to 7
    int AdCoins = 0;                                   // the total written by the last 100-coin grant
    engine::Ref<LevelSelection> levelselct;            // declared; not read

    void Start() override;
    void Update() override;

    // Public operations (buttons and the console reach them by name).
    // Previous and Next stop at the ends of Players.
    void Previous();
    void Next();
    void GetPlayerInfo();
    void GunNumer0() { GunNumber = 0; }
    void GunNumer1() { GunNumber = 1; }
    void GunNumer2() { GunNumber = 2; }
    void GunNumer3() { GunNumber = 3; }
    void GunNumer4() { GunNumber = 4; }
    void GunNumer5() { GunNumber = 5; }
    void GunNumer6() { GunNumber = 6; }
    void GunNumer7() { GunNumber = 7; }
    // Buys the selected gun with the balance stored at this moment.
    void Buy();
    void PurchasedOk();
    void watchadd();
    void closepanel();
    // Starts the level with the selected gun; refused (with a warning) for a
    // gun not owned or locked, and ignored while the level is already loading.
    void PlayLevel();
    void BackBtn();
    void ShowAds(int id);
    void InitializeGame();

    int GetCurrent() const { return current; }
    bool Loading() const { return async != nullptr; }
    // Gun g is owned: gun 0 always, guns 1 to 7 once "Gun" g holds 1.
    static bool Owned(int g);
    // Gun g needs a higher level than the played mode's counter has reached.
    bool LockedGun(int g) const;

private:
    engine::Routine LevelStart();
};
