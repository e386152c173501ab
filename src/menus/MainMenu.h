#pragma once
// The main menu: asks the ad layer for consent, a banner and an interstitial
// as it opens (the consent first: see FirstAds), plays its two menu sources
// 9 and 42 seconds in, and answers the menu's buttons (play, the three
// links, consent revocation, progress reset, help, exit) and, on Android
// only, the back key, which opens the exit dialog. The help screen and the
// exit dialog open and close through the buttons' own show and hide lists.
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "state/Scenes.h"

class MainMenu : public engine::Component {
public:
    engine::Ref<engine::AudioSource> mainMenu;   // played second, 33 s after the first
    engine::Ref<engine::AudioSource> mainMenu1;  // played first, 9 s after the menu opens
    Scenes NextScene = Scenes::SplashScreen;     // loaded by PlayBtn
    engine::Ref<engine::SceneObject> HelpScreen;
    engine::Ref<engine::SceneObject> ExitDialogue;
    // The three link targets.
    std::string RateUsLink;     // the game's own store page
    std::string MoreGamesLink;  // the maker's developer page in the same store
    std::string PrivacyLink;    // the privacy-policy page

    void Awake() override;
    void Start() override;
    void Update() override;

    // Public operations (buttons and the console reach them by name).
    void PlayBtn();
    void ShowRateUs();
    void MoreFunBtn();
    void Privacy();
    void RevokeGDPRConsent();
    // The save record back to its defaults, the file rewritten; the stored
    // preferences (coins, unlocked level, guns, mute) stay as they are.
    void ResetSaveData();
    void offgame();
    void Exit();
    void ShowAds(int id);
    void InitializeGame();

    // How long the first requests wait for the network to know whether the
    // GDPR applies, and for an asked-for consent dialog to arrive (real time).
    static constexpr double kGdprWait = 2.0;
    static constexpr double kConsentDialogWait = 5.0;

private:
    // Consent before any ad: waits (at most kGdprWait) until the network
    // knows whether the GDPR applies, asks for the consent dialog, and while
    // that dialog is owed an answer (shown, or still on its way for at most
    // kConsentDialogWait) asks for no banner or interstitial. Where all is
    // known at once it runs through within the menu's creation step.
    engine::Routine FirstAds();
    engine::Routine SoundsManagers();
    void InitializeUI();
};
