/*
 * Drives the main menu. Awake starts the consent and ad sequence, while Start begins the sound
 * sequence, resets the pause state and closes the dialogs. Both sequences are routines that give
 * control back while they wait, so neither blocks the menu. Consent, banner and interstitial
 * requests all go through MenuAds.
 */
#include "menus/MainMenu.h"

#include "menus/MenuAds.h"
#include "platform/device/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "state/GameInitializer.h"
#include "state/GameManager.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

namespace {
constexpr float kFirstSoundSeconds = 9.0f;
// Counted from the end of the first wait, so lengthening that one delays this sound too: 12
// instead of 9 moves it from 42 to 45 seconds.
constexpr float kSecondSoundSeconds = 33.0f;
}  // namespace

void MainMenu::Awake() {
    StartRoutine(FirstAds());
    platform::Input::SetPointerVisible(true);
}

engine::Routine MainMenu::FirstAds() {
    // A deadline in real time, so the wait ends even if the time scale is 0.
    const float gdprBy = engine::Time::realTime() + static_cast<float>(kGdprWait);
    while (!MenuAds::Get().GdprKnown() && engine::Time::realTime() < gdprBy)
        co_await engine::NextFrame();
    MenuAds::Get().LoadConsent();
    // Counted from after LoadConsent, not from the menu's opening. If the GDPR state stays unknown
    // for the full 2 seconds and a pending dialog does not appear, the ad requests go out after
    // about 7.
    const float dialogBy = engine::Time::realTime() + static_cast<float>(kConsentDialogWait);
    // The deadline applies only until the dialog is shown; from then on the wait lasts as long as
    // the consent is pending.
    while (MenuAds::Get().ConsentPending() &&
           (MenuAds::Get().ConsentShown() || engine::Time::realTime() < dialogBy))
        co_await engine::NextFrame();
    MenuAds& ads = MenuAds::Get();
    ads.RequestBanner();
    ads.RequestInterstitial();
    ShowAds(0);
}

void MainMenu::Start() {
    StartRoutine(SoundsManagers());
    platform::Input::SetPointerVisible(true);
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetPaused(false);
    if (!GameManager::Instance().Initialized) InitializeGame();
    InitializeUI();
}

void MainMenu::Update() {
    if (platform::Device::Platform() == platform::PlatformKind::Android && platform::Input::GetBackKeyDown())
        engine::SetActive(ExitDialogue, true);
}

engine::Routine MainMenu::SoundsManagers() {
    co_await engine::WaitForSeconds(kFirstSoundSeconds);
    if (engine::AudioSource* first = mainMenu1.Get()) first->Play();
    co_await engine::WaitForSeconds(kSecondSoundSeconds);
    if (engine::AudioSource* second = mainMenu.Get()) second->Play();
}

void MainMenu::InitializeUI() {
    engine::SetActive(HelpScreen, false);
    engine::SetActive(ExitDialogue, false);
}

void MainMenu::InitializeGame() { InitializeGameState(); }

void MainMenu::PlayBtn() { engine::Engine::LoadScene(std::string(SceneName(NextScene))); }

void MainMenu::ShowRateUs() { platform::Device::OpenURL(RateUsLink); }

void MainMenu::MoreFunBtn() { platform::Device::OpenURL(MoreGamesLink); }

void MainMenu::Privacy() { platform::Device::OpenURL(PrivacyLink); }

void MainMenu::RevokeGDPRConsent() { MenuAds::Get().RevokeConsent(); }

void MainMenu::ResetSaveData() {
    SaveData::Instance.reset();
    SaveLoad::DeleteProgress();
    // A default record is in place before LoadProgress runs, so the null left by reset is gone by
    // then.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
}

void MainMenu::offgame() { engine::SetActive(HelpScreen, false); }

void MainMenu::Exit() { platform::Device::Quit(); }

void MainMenu::ShowAds(int /*id*/) { MenuAds::Get().ShowBanner(); }
