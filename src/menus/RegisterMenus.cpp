/*
 * Binds the public methods of the menu components to a type name and a method name, so that
 * buttons and the console can call them as text. RegisterMenus is the way in: it first adds the
 * reset steps that clear static state for a new process, then runs one registering function per
 * group of menus. The shop also publishes a section of live values, read through a lookup of the
 * PlayerSelection in the scene.
 */
#include "menus/RegisterMenus.h"

#include "menus/ButtonListControl.h"
#include "menus/CutScenManagerScripts.h"
#include "menus/LevelSelection.h"
#include "menus/ListButton.h"
#include "menus/MainMenu.h"
#include "menus/MenuAds.h"
#include "menus/Music.h"
#include "menus/PlayerSelection.h"
#include "menus/SettingsPanel.h"
#include "menus/soudddss.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LiveState.h"
#include "platform/engine/ComponentOperations.h"
#include "platform/engine/ProcessState.h"

namespace {

using engine::Operations;

// Handed over as a function and run when a value is read, so no pointer is kept that a scene
// change could leave dangling. It gives null when the scene has no shop.
PlayerSelection* Shop() { return engine::Engine::FindFirst<PlayerSelection>(); }

void RegisterLevelSelection() {
    const char* t = "LevelSelection";
    // The string is what callers use and the member pointer is what runs. Renaming the method
    // stops the build here, but changing the string only shows when a call by the old name finds
    // nothing.
    Operations::Bind<LevelSelection>(t, "PlayLevel", &LevelSelection::PlayLevel);
    Operations::Bind<LevelSelection>(t, "Start_fun", &LevelSelection::Start_fun);
    Operations::Bind<LevelSelection>(t, "showNextpanel", &LevelSelection::showNextpanel);
    Operations::Bind<LevelSelection>(t, "showPreviousPanel", &LevelSelection::showPreviousPanel);
    Operations::Bind<LevelSelection>(t, "BackBtn", &LevelSelection::BackBtn);
    Operations::Bind<LevelSelection>(t, "ShowAds", &LevelSelection::ShowAds);
    Operations::Bind<LevelSelection>(t, "LevelsInit", &LevelSelection::LevelsInit);
    Operations::Bind<LevelSelection>(t, "InitializeGame", &LevelSelection::InitializeGame);
    Operations::Bind<ListButton>("ListButton", "SetText", &ListButton::SetText);
    Operations::Bind<ListButton>("ListButton", "OnClick", &ListButton::OnClick);
}

void RegisterPlayerSelection() {
    const char* t = "PlayerSelection";
    Operations::Bind<PlayerSelection>(t, "Previous", &PlayerSelection::Previous);
    Operations::Bind<PlayerSelection>(t, "Next", &PlayerSelection::Next);
    Operations::Bind<PlayerSelection>(t, "GetPlayerInfo", &PlayerSelection::GetPlayerInfo);
    // The order has to follow the digit, since the loop builds each name from the index: entry 3
    // is bound as "GunNumer3". If kGuns grows, this list must grow with it, because an entry left
    // out would be a null pointer.
    void (PlayerSelection::*const guns[PlayerSelection::kGuns])() = {
        &PlayerSelection::GunNumer0, &PlayerSelection::GunNumer1, &PlayerSelection::GunNumer2,
        &PlayerSelection::GunNumer3, &PlayerSelection::GunNumer4, &PlayerSelection::GunNumer5,
        &PlayerSelection::GunNumer6, &PlayerSelection::GunNumer7};
    for (int k = 0; k < PlayerSelection::kGuns; ++k)
        Operations::Bind<PlayerSelection>(t, "GunNumer" + std::to_string(k), guns[k]);
    Operations::Bind<PlayerSelection>(t, "Buy", &PlayerSelection::Buy);
    Operations::Bind<PlayerSelection>(t, "PurchasedOk", &PlayerSelection::PurchasedOk);
    Operations::Bind<PlayerSelection>(t, "watchadd", &PlayerSelection::watchadd);
    Operations::Bind<PlayerSelection>(t, "closepanel", &PlayerSelection::closepanel);
    Operations::Bind<PlayerSelection>(t, "PlayLevel", &PlayerSelection::PlayLevel);
    Operations::Bind<PlayerSelection>(t, "BackBtn", &PlayerSelection::BackBtn);
    Operations::Bind<PlayerSelection>(t, "ShowAds", &PlayerSelection::ShowAds);
    Operations::Bind<PlayerSelection>(t, "InitializeGame", &PlayerSelection::InitializeGame);

    using engine::LiveState;
    // The condition is true only while a shop exists, which is when the fields have an object to
    // read. current is private and so goes through GetCurrent; the other three are public members.
    LiveState::Register(engine::LiveSection{
        "PlayerSelection",
        80,
        [] { return Shop() != nullptr; },
        {
            LiveState::Field<int>("current", LiveState::Read(&Shop, &PlayerSelection::GetCurrent)),
            LiveState::Field<int>("GunNumber", LiveState::Read(&Shop, &PlayerSelection::GunNumber)),
            LiveState::Field<int>("Coins", LiveState::Read(&Shop, &PlayerSelection::Coins)),
            LiveState::Field<int>("AdCoins", LiveState::Read(&Shop, &PlayerSelection::AdCoins)),
        }});
}

void RegisterMainMenu() {
    const char* t = "MainMenu";
    Operations::Bind<MainMenu>(t, "PlayBtn", &MainMenu::PlayBtn);
    Operations::Bind<MainMenu>(t, "ShowRateUs", &MainMenu::ShowRateUs);
    Operations::Bind<MainMenu>(t, "MoreFunBtn", &MainMenu::MoreFunBtn);
    Operations::Bind<MainMenu>(t, "Privacy", &MainMenu::Privacy);
    Operations::Bind<MainMenu>(t, "RevokeGDPRConsent", &MainMenu::RevokeGDPRConsent);
    Operations::Bind<MainMenu>(t, "ResetSaveData", &MainMenu::ResetSaveData);
    Operations::Bind<MainMenu>(t, "offgame", &MainMenu::offgame);
    Operations::Bind<MainMenu>(t, "Exit", &MainMenu::Exit);
    Operations::Bind<MainMenu>(t, "ShowAds", &MainMenu::ShowAds);
    Operations::Bind<MainMenu>(t, "InitializeGame", &MainMenu::InitializeGame);
}

// These components have type names of their own, so a call for the music goes to "Music" and not
// to "MainMenu". The strings must stay spelled as they are, or calls by the present names stop
// matching.
void RegisterMainMenuCompanions() {
    Operations::Bind<Music>("Music", "ToggleSounds", &Music::ToggleSounds);
    Operations::Bind<soudddss>("soudddss", "PasueMusic", &soudddss::PasueMusic);
    Operations::Bind<soudddss>("soudddss", "UpdateIcon", &soudddss::UpdateIcon);
    Operations::Bind<CutScenManagerScripts>("CutScenManagerScripts", "skip", &CutScenManagerScripts::skip);
}

}  // namespace

void RegisterMenus() {
    using engine::ProcessState;
    // Statics outlive a reset inside the same program, so they are cleared by hand. A leftover
    // Instance that still pointed at an object would make the next Music to wake destroy itself.
    ProcessState::OnReset("Music", [] { Music::Instance = nullptr; });
    ProcessState::OnReset("ButtonListControl", [] { ButtonListControl::totallevels = 0; });
    ProcessState::OnReset("MenuAds", &MenuAds::ResetForNewProcess);
    RegisterMainMenu();
    RegisterLevelSelection();
    RegisterPlayerSelection();
    RegisterMainMenuCompanions();
    // Defined in SettingsPanel.cpp and bound as static operations: they act on Settings directly
    // and need no panel object.
    RegisterSettingsOperations();
}
