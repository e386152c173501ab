// The main menu as built for the game: its ad calls, the two menu sources,
// the buttons, the back key, the progress reset, and a menu with no ad layer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "ads/RegisterAds.h"
#include "content/MainMenuScene.h"
#include "menus/MainMenu.h"
#include "menus/MenuAds.h"
#include "menus/RegisterMenus.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/RecordingAdSdk.h"
#include "platform/device/Device.h"
#include "platform/engine/Audio.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Preferences.h"
#include "state/GameManager.h"
#include "state/PrefKeys.h"
#include "state/SaveData.h"
#include "state/SaveLoad.h"

using namespace menutest;
using engine::LogLevel;
using platform::Preferences;

namespace {

// Writes every ad call into the test's list, in order.
class RecordingAds : public MenuAds {
public:
    // Keeps a reference, not a copy: the test reads the same vector the menu's calls are written
    // to. The vector must outlive this object, which MenuAds owns after Use.
    explicit RecordingAds(std::vector<std::string>& calls) : calls_(calls) {}
    void LoadConsent() override { calls_.push_back("LoadConsent"); }
    void RequestBanner() override { calls_.push_back("RequestBanner"); }
    void RequestInterstitial() override { calls_.push_back("RequestInterstitial"); }
    void ShowBanner() override { calls_.push_back("ShowBanner"); }
    void RevokeConsent() override { calls_.push_back("RevokeConsent"); }

private:
    std::vector<std::string>& calls_;
};

class Menu : public MenuTest {
protected:
    std::vector<std::string> ads;

    void SetUp() override {
        MenuTest::SetUp();
        RegisterMenus();
        content::RegisterMainMenuScene();
        Engine::RegisterScene("LevelSelection", [] { Engine::CreateObject("MapMarker"); });
        // Installed before a test opens the menu, because the menu makes its calls while it is
        // being created.
        MenuAds::Use(std::make_unique<RecordingAds>(ads));
    }
    // Loads the menu and runs one frame. Tests that care about what happens before the first frame
    // call LoadScene themselves.
    static void OpenMenu() {
        Engine::LoadScene("MainMenu");
        Engine::Step();
    }
    // Every clip the menu's own sources played, in order.
    std::vector<std::string> MenuSounds() const {
        std::vector<std::string> played;
        // Other sounds and events share the list, so the two clips are picked out by name.
        // substr(6) cuts off "sound ", which leaves "zombie_groan" or "menu_stinger".
        for (const auto& e : events)
            if (e == "sound zombie_groan" || e == "sound menu_stinger") played.push_back(e.substr(6));
        return played;
    }
};

}  // namespace

TEST_F(Menu, OpeningAsksForTheAdsOnceInOrderHidesThePanelsAndRunsTime) {
    // Time, audio and pointer are first put in the opposite state, as a paused level might leave
    // them, so the checks below can pass only if the menu restores them.
    engine::Time::SetTimeScale(0.0f);
    engine::AudioListener::SetPaused(true);
    platform::Input::SetPointerVisible(false);
    Engine::LoadScene("MainMenu");
    // No Step has run yet, so the four calls must have come from the creation of the scene and not
    // from a frame update.
    EXPECT_EQ(ads, (std::vector<std::string>{"LoadConsent", "RequestBanner", "RequestInterstitial", "ShowBanner"}))
        << "all four as the menu is created, before its first frame";
    EXPECT_TRUE(platform::Input::pointerVisible());
    Engine::Step();
    EXPECT_FALSE(Active("HelpScreen"));
    EXPECT_FALSE(Active("ExitDialogue"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::Paused());
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_TRUE(std::filesystem::exists(SaveLoad::GetSavePath()));
    RunSeconds(60);
    EXPECT_EQ(ads.size(), 4u) << "nothing more is asked while the menu stays open";
    EXPECT_EQ(Faults(), 0);
}

// The menu's calls through the game's own Mediation reach the SDK in the same order, the consent first:
// while the GDPR applies and the player has not answered, no banner or interstitial is asked for.
TEST_F(MenuTest, ThroughMediationTheSdkHearsConsentFirstThenBannerInterstitialAndTheShownBanner) {
    // This test uses MenuTest and not Menu, whose SetUp would put the recorder in place of the
    // real Mediation that is tested here.
    RegisterAds();
    RegisterMenus();
    content::RegisterMainMenuScene();
    auto recording = std::make_unique<platform::RecordingAdSdk>();
    // Taken before the move, since AdSdk owns the object afterwards. The pointer is good for as
    // long as this SDK stays in use.
    platform::RecordingAdSdk* sdk = recording.get();
    platform::AdSdk::Use(std::move(recording));
    Engine::LoadScene("MainMenu");
    // Reduces the SDK's calls to the names that matter for the order. Arguments after the first
    // space are cut off; for a call without a space, find returns npos and substr keeps the whole
    // name. Initialize, the Register calls and ShowConsentDialog are left out, because they would
    // sit between the requests.
    auto asked = [sdk] {
        std::vector<std::string> names;
        for (const std::string& call : sdk->calls) {
            const std::string name = call.substr(0, call.find(' '));
            if (name != "Initialize" && name.rfind("Register", 0) != 0 && name != "ShowConsentDialog")
                names.push_back(name);
        }
        return names;
    };
    // The list ends with the consent request: the banner and interstitial calls are held back
    // while the answer is open.
    EXPECT_EQ(asked(), std::vector<std::string>{"LoadConsentDialog"});
    // The dialog arrives and is shown; the menu still waits for the answer, however long it takes.
    platform::AdSdk::Deliver(platform::AdNotification::ConsentDialogLoaded);
    EXPECT_EQ(sdk->calls.back(), "ShowConsentDialog");
    RunSeconds(30);
    EXPECT_EQ(asked(), std::vector<std::string>{"LoadConsentDialog"});
    // The answer is set on the SDK without delivering a notification, so it is the next frame that
    // has to notice it and release the waiting requests.
    sdk->consent = platform::ConsentStatus::Granted;
    Engine::Step();
    // Mediation asks for the next banner as soon as it shows one.
    EXPECT_EQ(asked(), (std::vector<std::string>{"LoadConsentDialog", "RequestBanner", "RequestInterstitial",
                                                 "ShowBanner", "RequestBanner"}));
    EXPECT_TRUE(Tap("RevokeConsentButton"));
    EXPECT_EQ(sdk->calls.back(), "RevokeConsent");
    EXPECT_EQ(Faults(), 0);
}

// Where the answer to "does the GDPR apply" or the dialog never comes, the menu goes on with its ads after a
// bounded wait; where the rules do not apply or consent was given before, it asks at once.
TEST_F(MenuTest, TheFirstAdRequestsWaitForTheNetworkAtMostTheirBound) {
    struct Case {
        const char* what;
        platform::GdprApplies gdpr;
        platform::ConsentStatus consent;
        double requestedAfter;  // real seconds after the menu opened
    };
    // A time of 0 means the request is made while the scene loads, with no frame in between. A
    // stored refusal counts as an answer just like a grant, so it does not wait. The two bounds
    // are taken from MainMenu, so changing them there changes the test with them.
    const Case cases[] = {
        {"rules do not apply", platform::GdprApplies::No, platform::ConsentStatus::Unknown, 0},
        {"consent given before", platform::GdprApplies::Yes, platform::ConsentStatus::Granted, 0},
        {"consent denied before", platform::GdprApplies::Yes, platform::ConsentStatus::Denied, 0},
        {"the network never says", platform::GdprApplies::Unknown, platform::ConsentStatus::Unknown,
         MainMenu::kGdprWait},
        {"the dialog never comes", platform::GdprApplies::Yes, platform::ConsentStatus::Unknown,
         MainMenu::kConsentDialogWait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs the whole registration again after the reset, and the SDK in place
        // before the scene loads.
        engine::ProcessState::ResetAll();  // a fresh start each: no Mediation yet, the SDK not asked
        platform::DataFolder::SetOverride(data.Path());
        RegisterAds();
        RegisterMenus();
        content::RegisterMainMenuScene();
        auto recording = std::make_unique<platform::RecordingAdSdk>();
        platform::RecordingAdSdk* sdk = recording.get();
        // Both answers are set before the scene is loaded, because the cases with no wait are
        // decided during loading.
        sdk->gdpr = c.gdpr;
        sdk->consent = c.consent;
        platform::AdSdk::Use(std::move(recording));
        Engine::LoadScene("MainMenu");
        auto requested = [sdk] {
            // Looks for the name at the start of the call, as the recorded text may go on with
            // arguments.
            return std::any_of(sdk->calls.begin(), sdk->calls.end(),
                               [](const std::string& call) { return call.rfind("RequestBanner", 0) == 0; });
        };
        if (c.requestedAfter > 0) {
            // Brackets the bound: nothing 0.1 s before it, the request at the latest 0.1 s after
            // it. The margin keeps the check from depending on the exact frame.
            RunSeconds(c.requestedAfter - 0.1);
            EXPECT_FALSE(requested());
            RunSeconds(0.2);
        }
        EXPECT_TRUE(requested());
    }
}

TEST_F(Menu, TheFirstSourcePlaysAtNineSecondsTheSecondAtFortyTwoAndLeavingEarlySilencesBoth) {
    OpenMenu();
    // The steps add up to 8.9, 9.1, 41.9 and 42.1 seconds, which brackets the first clip at 9 s
    // and the second at 9 + 33 = 42 s by a tenth of a second on either side.
    RunSeconds(8.9);
    EXPECT_TRUE(MenuSounds().empty());
    RunSeconds(0.2);
    EXPECT_EQ(MenuSounds(), std::vector<std::string>{"zombie_groan"});
    RunSeconds(32.8);
    EXPECT_EQ(MenuSounds().size(), 1u) << "33 s after the first, not before";
    RunSeconds(0.2);
    EXPECT_EQ(MenuSounds(), (std::vector<std::string>{"zombie_groan", "menu_stinger"}));
    RunSeconds(120);
    EXPECT_EQ(MenuSounds().size(), 2u) << "the schedule runs once";

    events.clear();
    OpenMenu();
    // Half a second before the first clip is due. The minute after leaving covers both times, so a
    // schedule that outlived the menu would be heard.
    RunSeconds(8.5);
    ASSERT_TRUE(Tap("PlayButton"));
    Engine::Step();
    ASSERT_NE(Named("MapMarker"), nullptr);
    RunSeconds(60);
    EXPECT_TRUE(MenuSounds().empty());
}

TEST_F(Menu, EveryButtonDoesWhatItSays) {
    OpenMenu();
    struct Case {
        const char* button;
        const char* event;  // the platform event or ad call it leads to, if any
    };
    const Case links[] = {
        {"RateButton", "open https://play.google.com/store/apps/details?id=com.zombietown.shooter"},
        {"MoreGamesButton", "open https://play.google.com/store/apps/developer?id=Zombietown+Games"},
        {"PrivacyButton", "open https://zombietown.github.io/privacy-policy.html"},
    };
    for (const Case& c : links) {
        events.clear();
        EXPECT_TRUE(Tap(c.button)) << c.button;
        // Compares the whole list, so a button that opened its page twice, or set off something
        // else as well, would fail too.
        EXPECT_EQ(events, std::vector<std::string>{c.event}) << c.button;
    }
    ads.clear();
    EXPECT_TRUE(Tap("RevokeConsentButton"));
    EXPECT_EQ(ads, std::vector<std::string>{"RevokeConsent"});

    EXPECT_TRUE(Tap("HelpButton"));
    EXPECT_TRUE(Active("HelpScreen"));
    EXPECT_TRUE(Tap("HelpCloseButton"));
    EXPECT_FALSE(Active("HelpScreen"));

    EXPECT_TRUE(Tap("ExitButton"));
    EXPECT_TRUE(Active("ExitDialogue"));
    // Answering no has to close the dialog without asking the device to quit. The flag is checked
    // before the dialog is opened again, while nothing else could have set it.
    EXPECT_TRUE(Tap("ExitNoButton"));
    EXPECT_FALSE(Active("ExitDialogue"));
    EXPECT_FALSE(platform::Device::QuitRequested());
    EXPECT_TRUE(Tap("ExitButton"));
    // Empties the list after the dialog is open, so the comparison below holds just what the yes
    // button caused.
    events.clear();
    EXPECT_TRUE(Tap("ExitYesButton"));
    EXPECT_TRUE(platform::Device::QuitRequested());
    EXPECT_EQ(events, std::vector<std::string>{"quit"});

    EXPECT_TRUE(Tap("PlayButton"));
    Engine::Step();
    EXPECT_NE(Named("MapMarker"), nullptr);
    EXPECT_EQ(Faults(), 0);
}

TEST_F(MenuTest, TheBackKeyOpensTheExitDialogOnlyOnAndroid) {
    RegisterMenus();
    content::RegisterMainMenuScene();
    // The scene is loaded anew for each platform, so the dialog starts hidden both times. One
    // frame with the key down is enough for the menu to react.
    for (const auto kind : {platform::PlatformKind::Desktop, platform::PlatformKind::Android}) {
        platform::Device::SetPlatform(kind);
        Engine::LoadScene("MainMenu");
        Engine::Step();
        platform::Input::Edit().backKey = true;
        Engine::Step();
        platform::Input::Edit().backKey = false;
        EXPECT_EQ(Active("ExitDialogue"), kind == platform::PlatformKind::Android);
        EXPECT_FALSE(platform::Device::QuitRequested()) << "the key only asks";
    }
}

TEST_F(Menu, ResetLeavesADefaultSaveAndKeepsEveryStoredPreference) {
    OpenMenu();
    // Values unlike the defaults are both set in memory and saved, so a reset that missed the
    // instance or the file would show.
    SaveData::Instance->Level2 = 7;
    SaveData::Instance->Coins = 900;
    SaveData::Instance->Notified = true;
    SaveLoad::SaveProgress();
    // Coins exists twice: 900 in the save file and 1250 in the preferences. The reset returns the
    // first to its default and must leave the second, along with the other stored keys, as it is.
    const std::pair<std::string_view, int> kept[] = {{PrefKeys::Coins, 1250}, {PrefKeys::Currentlevel, 5},
                                                {"Gun3", 1}, {PrefKeys::SelectedGun, 3}, {PrefKeys::Muted, 1}};
    for (const auto& [key, value] : kept) Preferences::SetInt(key, value);

    // Cleared so that the message below belongs to this reset and not to a save made when the menu
    // opened.
    log.Clear();
    ASSERT_TRUE(Tap("ResetButton"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "New Game Creation Successful --> " + SaveLoad::GetSavePath()));
    const SaveData defaults;
    ASSERT_NE(SaveData::Instance, nullptr);
    EXPECT_EQ(SaveData::Instance->Level2, defaults.Level2);
    EXPECT_EQ(SaveData::Instance->Coins, defaults.Coins);
    EXPECT_FALSE(SaveData::Instance->Notified) << "so the next start places the reminders again";
    // The file holds the defaults as well: a fresh load reads them back cleanly.
    SaveData::Instance = std::make_unique<SaveData>();
    // 42 is written over the fresh instance in memory. If LoadProgress failed to read the file, it
    // would still be there and the comparison with the default would fail.
    SaveData::Instance->Level2 = 42;
    log.Clear();
    SaveLoad::LoadProgress();
    EXPECT_EQ(SaveData::Instance->Level2, defaults.Level2);
    EXPECT_EQ(Faults(), 0);
    for (const auto& [key, value] : kept) EXPECT_EQ(Preferences::GetInt(key), value) << key;
}

TEST_F(MenuTest, WithoutMediationTheMenuSaysSoAndStillWorks) {
    RegisterMenus();
    Engine::RegisterScene("LevelSelection", [] { Engine::CreateObject("MapMarker"); });
    // Built by hand with NextScene alone, so nothing but the component itself is needed for the
    // calls and for leaving the menu.
    Open([] { Engine::CreateObject("MainMenu")->AddComponent<MainMenu>()->NextScene = Scenes::LevelSelection; });
    const std::string missing = "No Mediation instance for MainMenu: nothing is requested or shown";
    // Every ad call reports the absence by itself instead of stopping at the first: four on
    // opening, and a fifth when consent is revoked.
    EXPECT_EQ(log.Count(LogLevel::Error, missing), 4) << "consent, banner, interstitial, banner shown";
    MainMenu* menu = Engine::FindFirst<MainMenu>();
    menu->RevokeGDPRConsent();
    EXPECT_EQ(log.Count(LogLevel::Error, missing), 5);
    // Leaving the menu does not depend on the ad layer, so play must still reach the level map
    // after five reported errors.
    menu->PlayBtn();
    Engine::Step();
    EXPECT_NE(Named("MapMarker"), nullptr);
}
