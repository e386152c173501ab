// The gun shop: the balance, buying, the 100-coin grant, the entry on show
// with its bars, arrows and level lock, and starting play with the chosen gun.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "menus/PlayerSelection.h"
#include "menus/RegisterMenus.h"
#include "platform/engine/ProcessState.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

using namespace menutest;
using engine::LogLevel;
using platform::Preferences;

namespace {

// Gun k costs 100 k + 25 (gun 0's price is only shown) and needs level k / 2 + 1.
class Shop : public MenuTest {
protected:
    // The base goes first, so the data folder and the event listener are in place. The briefing
    // scene is registered last, as a scene holding just a marker object by which a test can tell
    // that play has started.
    void SetUp() override {
        MenuTest::SetUp();
        RegisterMenus();
        Engine::RegisterScene("CutScenZombie", [] { Engine::CreateObject("BriefingMarker"); });
    }

    // Looks the shop up on each call, because every OpenShop replaces the component and a kept
    // reference would dangle. The result is not checked, so a shop must be open.
    static PlayerSelection& S() { return *Engine::FindFirst<PlayerSelection>(true); }

    // Opens a shop of kGuns entries with every reference wired by hand, then runs its first frame.
    // Preferences, SaveData and GameManager values that the opening should see must be set before
    // this call.
    static void OpenShop() {
        Open([] {
            auto* shop = Engine::CreateObject("PlayerSelection")->AddComponent<PlayerSelection>();
            shop->NextScene = Scenes::CutScenZombie;
            Selection_Elements& ui = shop->Selection_UI;
            SceneObject* loading = Engine::CreateObject("LoadingScreen");
            ui.LoadingScreen = loading;
            ui.FillBar = Engine::CreateObject("FillBar", loading)->AddComponent<engine::Slider>();
            // Starts away from zero, so that a later reading of 0 shows the shop has reset the
            // bar.
            ui.FillBar->SetValue(0.7f);
            ui.Speed_Bar = Engine::CreateObject("Speed_Bar")->AddComponent<engine::Image>();
            ui.Handling_Bar = Engine::CreateObject("Handling_Bar")->AddComponent<engine::Image>();
            ui.Acceleration_Bar = Engine::CreateObject("Acceleration_Bar")->AddComponent<engine::Image>();
            ui.InfoText = Engine::CreateObject("InfoText")->AddComponent<engine::Text>();
            ui.InfoImage = Engine::CreateObject("InfoImage")->AddComponent<engine::Image>();
            engine::Button* play = Engine::CreateObject("playButton")->AddComponent<engine::Button>();
            ui.PlayBtn = play;
            shop->playButton = play->sceneObject();
            ui.PrevBtn = Engine::CreateObject("PrevButton");
            ui.NextBtn = Engine::CreateObject("NextButton");
            shop->BuyButton = Engine::CreateObject("BuyButton");
            shop->PurchasedPanel = Engine::CreateObject("PurchasedPanel");
            shop->InsuffCoinsPanel = Engine::CreateObject("InsuffCoinsPanel");
            // Both panels start hidden, so a panel found active later was opened by the shop.
            shop->PurchasedPanel->SetActive(false);
            shop->InsuffCoinsPanel->SetActive(false);
            shop->CurentCash = Engine::CreateObject("CurentCash")->AddComponent<engine::Text>();
            shop->GunPriceTxt = Engine::CreateObject("GunPriceTxt")->AddComponent<engine::Text>();
            for (int k = 0; k < PlayerSelection::kGuns; ++k) {
                const std::string n = std::to_string(k);
                auto* picture = Engine::CreateObject("imgInfo" + n)->AddComponent<engine::Image>();
                picture->sprite = "picture" + n;
                // The figures differ per entry so that a bar filled from the wrong field or entry
                // shows up: entry 2 has 20, 10 and 98. The level uses integer division, so guns go
                // in pairs: 0 and 1 need level 1, 2 and 3 need level 2, 6 and 7 need level 4.
                shop->Players.push_back({.Name = "Gun" + n,
                                         .Info = "About gun " + n,
                                         .imgInfo = picture,
                                         .PlayerObject = Engine::CreateObject("PlayerObject" + n),
                                         .Range = 10 * k,
                                         .Accurracy = 5 * k,
                                         .Damage = 100 - k,
                                         .Locked = false,
                                         .LevelRequired = k / 2 + 1});
                shop->Gun.push_back(Engine::CreateObject("Gun" + n));
                shop->GunPrices.push_back(100 * k + 25);
            }
        });
    }

    // Writes the ownership flag directly, without touching the coins.
    static void Own(int g) { Preferences::SetInt(PrefKeys::GunKey(g), 1); }
    static bool PlayInteractable() { return S().Selection_UI.PlayBtn->interactable; }
    static int Coins() { return Preferences::GetInt(PrefKeys::Coins); }
};

}  // namespace

TEST_F(Shop, FreshInstallShowsNoCoinsAndOnlyGunZeroOwned) {
    OpenShop();
    Engine::Step();
    EXPECT_EQ(TextOf("CurentCash"), "$0");
    EXPECT_EQ(TextOf("GunPriceTxt"), "$25") << "gun 0's price is shown";
    EXPECT_FALSE(Active("BuyButton"));
    EXPECT_TRUE(Active("playButton"));
    EXPECT_TRUE(PlayInteractable());
    EXPECT_FALSE(Active("LoadingScreen"));
    EXPECT_EQ(S().Selection_UI.FillBar->value(), 0.0f);
    EXPECT_TRUE(GameManager::Instance().Initialized);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Active("Gun" + std::to_string(k)), k == 0) << k;

    // GunNumber is set directly, so a frame has to run before the buttons follow it.
    for (int g = 1; g < 8; ++g) {
        S().GunNumber = g;
        Engine::Step();
        EXPECT_TRUE(Active("BuyButton")) << g;
        EXPECT_FALSE(Active("playButton")) << g;
        S().Buy();
        EXPECT_TRUE(Active("InsuffCoinsPanel")) << "no coins, no gun " << g;
        // Closed on every pass, or the panel left open by one gun would satisfy the check for the
        // next.
        S().closepanel();
    }
    EXPECT_EQ(Coins(), 0);
}

TEST_F(Shop, BuyingSpendsExactlyThePriceOrOpensTheNotEnoughCoinsPanel) {
    struct Case {
        int coins;
        int gun;
        bool bought;
        int coinsAfter;
    };
    // Gun 3 costs 325 and gun 7 costs 725. Gun 0 is refused although 5000 coins would cover its
    // 25, and the last row checks the subtraction at the largest balance an int can hold.
    const Case cases[] = {
        {325, 3, true, 0},          // exactly the price
        {1000, 3, true, 675},       //
        {324, 3, false, 324},       // one short
        {5000, 0, false, 5000},     // gun 0 is never bought
        {5000, 8, false, 5000},     // past the last gun
        {5000, -1, false, 5000},    //
        {INT_MAX, 7, true, INT_MAX - 725},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("coins " + std::to_string(c.coins) + ", gun " + std::to_string(c.gun));
        // The cases must not see each other's purchases: gun 3 is bought in the first and must be
        // for sale again in the second. The data folder is set again after the reset, before any
        // preference is written.
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        Preferences::SetInt(PrefKeys::Coins, c.coins);
        OpenShop();
        S().GunNumber = c.gun;
        // This frame runs with the out-of-range numbers 8 and -1 as well, so the shop's Update has
        // to cope with them before Buy is reached.
        Engine::Step();
        S().Buy();
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(Active("PurchasedPanel"), c.bought);
        EXPECT_EQ(Active("InsuffCoinsPanel"), !c.bought);
        // Ownership may change for the bought gun alone, and for none when the purchase is
        // refused.
        for (int g = 1; g < 8; ++g) EXPECT_EQ(PlayerSelection::Owned(g), g == c.gun && c.bought) << g;
        EXPECT_EQ(Preferences::HasKey("Gun0"), false) << "Gun0 is never written";
    }
}

TEST_F(Shop, AfterBuyingTheNextFrameOffersPlayAndPlayCarriesThatGun) {
    Preferences::SetInt(PrefKeys::Coins, 400);
    SaveData::Instance = std::make_unique<SaveData>();
    OpenShop();
    S().Next();
    S().Next();
    S().Next();  // entry 3: needs level 2
    // The level rises after the arrows have reached entry 3, so a lock worked out on the way is
    // out of date. Play opens below only if the lock is worked out again.
    SaveData::Instance->Level2 = 2;
    S().GunNumer3();
    Engine::Step();
    S().Buy();
    // 400 less the 325 of gun 3.
    EXPECT_EQ(Coins(), 75);
    S().PurchasedOk();
    EXPECT_FALSE(Active("PurchasedPanel"));
    Engine::Step();
    EXPECT_FALSE(Active("BuyButton"));
    EXPECT_TRUE(Active("playButton"));
    EXPECT_TRUE(PlayInteractable());
    EXPECT_EQ(TextOf("CurentCash"), "$75");

    S().PlayLevel();
    EXPECT_EQ(Preferences::GetInt(PrefKeys::SelectedGun), 3);
    // CurrentPlayer is the index of the entry on show plus one, here 3 + 1, while SelectedGun
    // stores the gun number itself.
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 4);
    EXPECT_EQ(GameManager::Instance().SessionStatus, 1);
    EXPECT_TRUE(Active("LoadingScreen"));
    // The load takes some frames, so the loop steps until the briefing's marker appears and gives
    // up after 20.
    for (int i = 0; i < 20 && !Named("BriefingMarker"); ++i) Engine::Step();
    EXPECT_EQ(Engine::ActiveScene(), "CutScenZombie");
}

TEST_F(Shop, TwoPurchasesInOneFrameCannotSpendTheSameCoinsAndAnOwnedGunIsNotPaidTwice) {
    Preferences::SetInt(PrefKeys::Coins, 300);
    OpenShop();
    Engine::Step();  // the frame reads 300
    S().GunNumber = 1;  // 125
    S().Buy();
    S().GunNumber = 2;  // 225: only 175 are left
    // No frame runs between the two purchases, so Buy must check the stored balance, 300 - 125 =
    // 175, and not the 300 the last frame read. Against 300 the second gun would pass.
    S().Buy();
    EXPECT_EQ(Coins(), 175);
    EXPECT_TRUE(PlayerSelection::Owned(1));
    EXPECT_FALSE(PlayerSelection::Owned(2));
    EXPECT_TRUE(Active("InsuffCoinsPanel"));

    S().GunNumber = 1;
    // The 175 coins would cover gun 1's price of 125 again, so it is ownership and not the balance
    // that stops this purchase.
    S().Buy();
    EXPECT_EQ(Coins(), 175);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Gun->1 is already owned !"));
}

TEST_F(Shop, GunButtonsChooseTheGunWhileTheEntryOnShowKeepsItsDetails) {
    Own(5);
    SaveData::Instance = std::make_unique<SaveData>();
    // High enough to open every gun, as the highest requirement is level 4.
    SaveData::Instance->Level2 = 9;
    // Set before the shop opens, so that it finds the game already initialised and the record
    // prepared above stays the one in use.
    GameManager::Instance().Initialized = true;
    OpenShop();
    S().Next();
    S().Next();  // entry 2
    // From here two choices differ: GunNumber is 5 while the entry on show stays 2. The gun model,
    // the price and the stored gun follow the first; the text, the picture, the player object and
    // the bars follow the second.
    S().GunNumer5();
    Engine::Step();
    EXPECT_TRUE(Active("Gun5"));
    EXPECT_FALSE(Active("Gun2"));
    EXPECT_EQ(TextOf("GunPriceTxt"), "$525");
    EXPECT_EQ(TextOf("InfoText"), "About gun 2");
    EXPECT_EQ(S().Selection_UI.InfoImage->sprite, "picture2");
    EXPECT_TRUE(Active("PlayerObject2"));
    EXPECT_FALSE(Active("PlayerObject5"));
    // Bars are filled with the entry's figure divided by 100: Range 20 gives 0.2, Accurracy 10
    // gives 0.1 and Damage 98 gives 0.98.
    EXPECT_FLOAT_EQ(S().Selection_UI.Speed_Bar->fillAmount(), 0.2f);
    EXPECT_FLOAT_EQ(S().Selection_UI.Handling_Bar->fillAmount(), 0.1f);
    EXPECT_FLOAT_EQ(S().Selection_UI.Acceleration_Bar->fillAmount(), 0.98f);
    S().PlayLevel();
    EXPECT_EQ(Preferences::GetInt(PrefKeys::SelectedGun), 5);
    // Taken from the entry on show, 2 + 1, and not from the chosen gun 5.
    EXPECT_EQ(GameManager::Instance().CurrentPlayer, 3);
}

TEST_F(Shop, TheLevelLockReadsTheCounterOfThePlayedMode) {
    // Gun g needs level g / 2 + 1; every gun is owned, so only the lock decides.
    struct Case {
        int modes, level, level2;
        int highestOpenGun;
    };
    // Level n opens the guns up to 2n - 1, so level 3 opens up to gun 5; level 99 stops at 7, the
    // last gun. With Modes 2 the level comes from Level2, with Modes 1 from Level.
    const Case cases[] = {
        {2, 1, 1, 1},  // a new save: guns needing level 2 or more stay closed
        {2, 9, 1, 1},  // mode 1's counter is not the one the game advances
        {2, 1, 2, 3},  // level 1 won
        {2, 1, 3, 5},  // level 2 won: the guns that need level 3 open
        {2, 1, 99, 7},
        {1, 3, 1, 5},  // a record of mode 1 reads its own counter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Modes " + std::to_string(c.modes) + ", Level " + std::to_string(c.level) + ", Level2 " +
                     std::to_string(c.level2));
        engine::ProcessState::ResetAll();
        platform::DataFolder::SetOverride(data.Path());
        SaveData::Instance = std::make_unique<SaveData>();
        SaveData::Instance->Modes = c.modes;
        SaveData::Instance->Level = c.level;
        SaveData::Instance->Level2 = c.level2;
        GameManager::Instance().Initialized = true;
        for (int g = 1; g < 8; ++g) Own(g);
        OpenShop();
        // The Next at the end of each pass keeps the entry on show equal to g, so the lock of the
        // entry and the state of the Play button are checked for the same gun. After the last gun
        // Next has no effect.
        for (int g = 0; g < 8; ++g) {
            // Walked with the arrows, and chosen with the gun buttons from entry 0.
            EXPECT_EQ(S().Players[static_cast<size_t>(S().GetCurrent())].Locked, g > c.highestOpenGun) << g;
            S().GunNumber = g;
            Engine::Step();
            EXPECT_EQ(PlayInteractable(), g <= c.highestOpenGun) << "gun " << g;
            S().Next();
        }
    }
}

TEST_F(Shop, PlayIsRefusedForAGunNotOwnedOrLocked) {
    SaveData::Instance = std::make_unique<SaveData>();
    GameManager::Instance().Initialized = true;
    Own(6);  // owned, but needs level 4
    OpenShop();
    // Gun 2 was never bought, while gun 6 is owned but locked, so each reason for refusal is met.
    for (int g : {2, 6}) {
        S().GunNumber = g;
        Engine::Step();
        EXPECT_FALSE(PlayInteractable()) << g;
        EXPECT_FALSE(Tap("playButton")) << g;
        // The direct call goes around the disabled button, so PlayLevel has to check ownership and
        // level itself.
        S().PlayLevel();  // as the console could
        EXPECT_FALSE(Active("LoadingScreen")) << g;
        EXPECT_FALSE(S().Loading()) << g;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Gun->" + std::to_string(g) +
                                                        " is not owned or needs a higher level; the level was not started !"));
    }
    // The key must be absent altogether: a refused start may not store even gun 0.
    EXPECT_FALSE(Preferences::HasKey(PrefKeys::SelectedGun));
    EXPECT_EQ(GameManager::Instance().SessionStatus, 0);
}

TEST_F(Shop, ArrowsHideAtTheEndsAndPreviousOrNextPastAnEndChangeNothing) {
    OpenShop();
    EXPECT_FALSE(Active("PrevButton"));
    EXPECT_TRUE(Active("NextButton"));
    S().Previous();
    EXPECT_EQ(S().GetCurrent(), 0);
    for (int k = 1; k < 8; ++k) {
        S().Next();
        EXPECT_EQ(S().GetCurrent(), k);
        EXPECT_EQ(S().GunNumber, k);
        EXPECT_TRUE(Active("PrevButton"));
        EXPECT_EQ(Active("NextButton"), k < 7);
    }
    // The gun button changes GunNumber to 2 but leaves entry 7 on show. Next at the end must
    // return before it copies the entry into GunNumber, whereas Previous really moves, to entry 6,
    // and brings GunNumber along.
    S().GunNumer2();
    S().Next();
    EXPECT_EQ(S().GetCurrent(), 7);
    EXPECT_EQ(S().GunNumber, 2) << "nothing happened past the end";
    S().Previous();
    EXPECT_EQ(S().GetCurrent(), 6);
    EXPECT_EQ(S().GunNumber, 6);
}

TEST_F(Shop, TheCoinGrantAddsAHundredAndStopsAtTheLargestBalance) {
    struct Case {
        int before, after;
    };
    // INT_MAX - 50 plus 100 would overflow an int, so the grant has to be capped before the sum is
    // formed.
    for (const Case c : {Case{250, 350}, Case{0, 100}, Case{INT_MAX - 50, INT_MAX}, Case{INT_MAX, INT_MAX}}) {
        Preferences::SetInt(PrefKeys::Coins, c.before);
        OpenShop();
        // The newly opened shop has gun 0 chosen, which is never sold, so this call opens the
        // panel at any balance, even INT_MAX.
        S().Buy();
        ASSERT_TRUE(Active("InsuffCoinsPanel"));
        S().watchadd();
        EXPECT_FALSE(Active("InsuffCoinsPanel"));
        EXPECT_EQ(Coins(), c.after) << c.before;
        // AdCoins holds the balance after the grant, not the hundred that was added.
        EXPECT_EQ(S().AdCoins, c.after);
    }
}
