// The desktop ad network: loads after real-time delays, panels the window
// draws, a rewarded video that pays only when watched to its end, the consent
// dialog, and every call told as a platform event.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/ads/DesktopAdSdk.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/storage/DataFolder.h"
#include "support/TempFolder.h"

using engine::Engine;
using platform::AdNotification;
using platform::AdSdk;
using platform::AdUserAction;
using platform::ConsentStatus;
using platform::DesktopAdSdk;
using platform::GdprApplies;

namespace {

const std::string kUnit = "0123456789abcdef0123456789abcdef";

// Finds the first live, active object of that name. Hidden, destroyed and never created all come
// back as nullptr, so the tests can read nullptr as "not on screen".
engine::SceneObject* Panel(const std::string& name) {
    for (engine::SceneObject* o : Engine::Objects())
        if (o->name == name && !o->destroyed() && o->activeInTree()) return o;
    return nullptr;
}

// Starts each test with a new SDK on default settings, a temporary data folder and a scene holding
// one object. Tests drive the SDK through the sdk pointer, let time pass with Seconds, and read
// the outcome from Panel, the status getters or the recorded events.
class DesktopAds : public ::testing::Test {
protected:
    // Not owned: AdSdk holds the object, and Use points this at the newest one.
    DesktopAdSdk* sdk = nullptr;
    std::vector<std::string> events;
    int listener = -1;
    testsupport::TempFolder dir;
    void SetUp() override {
        // The folder is redirected before the first SDK is made, so consent records are read and
        // written in the temporary folder.
        platform::DataFolder::SetOverride(dir.Path());
        platform::RegisterAdSdkOperations();
        Use({});
        listener = engine::Events::AddListener([this](std::string_view kind, std::string_view detail) {
            if (kind == "ad") events.emplace_back(detail);
        });
        Engine::RegisterScene("Empty", [] { Engine::CreateObject("Ground"); });
        Engine::LoadScene("Empty");
    }
    void Use(platform::DesktopAdSettings settings) {
        auto desktop = std::make_unique<DesktopAdSdk>(settings);
        // The pointer is taken before the move, which leaves desktop null.
        sdk = desktop.get();
        AdSdk::Use(std::move(desktop));
    }
    // Counts 60 frames to a second. Adding 0.5 before the cast rounds to the nearest frame: 0.55 s
    // gives 33.5, cut to 33, even if the product lands a hair under 33.
    static void Seconds(double s) { Engine::RunFrames(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace

TEST_F(DesktopAds, ABannerShowsAtItsPositionAndSizeOnceLoadedAndHidesAgain) {
    sdk->RequestBanner(kUnit, 5, 5);  // BottomCenter, 728 x 90
    // Showing before the load has finished is remembered: the panel is absent after 24 frames and
    // there after 36, with no second call.
    sdk->ShowBanner(kUnit, true);
    Seconds(0.4);
    EXPECT_EQ(Panel("AdBanner"), nullptr) << "still loading";
    Seconds(0.2);
    engine::SceneObject* banner = Panel("AdBanner");
    ASSERT_NE(banner, nullptr);
    // On the 1280 x 720 canvas, centred means x = (1280 - 728) / 2 = 276, and the bottom edge
    // means y = 720 - 90 = 630.
    EXPECT_EQ(banner->GetComponent<engine::Image>()->rect, (engine::CanvasRect{276, 630, 728, 90}));
    EXPECT_TRUE(banner->keptAcrossScenes()) << "a banner outlives the menu that showed it";
    sdk->ShowBanner(kUnit, false);
    EXPECT_EQ(Panel("AdBanner"), nullptr);
    // Order counts here: a call is told when it is made, so the first ShowBanner stands before
    // "loaded", and "shown" comes only after it.
    EXPECT_EQ(events, (std::vector<std::string>{"RequestBanner " + kUnit + " 5 5", "ShowBanner " + kUnit + " true",
                                                "loaded Banner " + kUnit, "shown Banner " + kUnit,
                                                "ShowBanner " + kUnit + " false", "hidden Banner " + kUnit}));
}

TEST_F(DesktopAds, BannerRectanglesFollowTheSdkNumbering) {
    struct Case {
        int position, size;
        engine::CanvasRect rect;
    };
    // Right-hand places subtract the width (1280 - 468 = 812) and the middle halves what is left
    // over ((720 - 250) / 2 = 235). Sizes 8 and 11 take the full canvas width. The last row has
    // numbers outside the list: they fall back to top centre and 320 x 50, so x = (1280 - 320) / 2
    // = 480.
    const Case cases[] = {
        {0, 0, {0, 0, 300, 50}},        {1, 3, {472, 0, 336, 280}},     {2, 4, {812, 0, 468, 60}},
        {3, 1, {490, 235, 300, 250}},   {4, 2, {0, 670, 320, 50}},      {6, 7, {310, 470, 970, 250}},
        {1, 8, {0, 0, 1280, 50}},       {5, 11, {0, 440, 1280, 280}},   {-1, 99, {480, 0, 320, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopAdSdk::BannerRect(c.position, c.size), c.rect) << c.position << " " << c.size;
}

TEST_F(DesktopAds, AnInterstitialShowsOnlyOnceLoadedAndTheCloseButtonTakesItAway) {
    sdk->ShowInterstitial(kUnit);
    EXPECT_EQ(Panel("AdInterstitial"), nullptr) << "nothing was requested";
    sdk->RequestInterstitial(kUnit, "", "");
    Engine::SetTimeScale(0);  // a paused game: the network runs on real time
    Seconds(0.55);
    sdk->ShowInterstitial(kUnit);
    engine::SceneObject* panel = Panel("AdInterstitial");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<engine::Image>()->rect,
              (engine::CanvasRect{0, 0, engine::kCanvasWidth, engine::kCanvasHeight}));
    // Had this second call opened another panel, one would still be found after the single press
    // on the close button below.
    sdk->ShowInterstitial(kUnit);  // shown once per load
    Engine::RunFrames(1);
    ASSERT_TRUE(Panel("AdCloseButton")->GetComponent<engine::Button>()->Press().ok);
    Engine::RunFrames(1);
    EXPECT_EQ(Panel("AdInterstitial"), nullptr);
    EXPECT_FALSE(sdk->ActAsUser(AdUserAction::Close)) << "nothing left to close";
}

TEST_F(DesktopAds, ARewardedVideoCountsDownThenPaysAndClosedEarlyPaysNothing) {
    int loaded = 0, rewards = 0;
    AdSdk::Subscribe(AdNotification::RewardedVideoLoaded, [&] { ++loaded; });
    AdSdk::Subscribe(AdNotification::RewardedVideoReward, [&] { ++rewards; });
    for (bool watchToTheEnd : {true, false}) {
        SCOPED_TRACE(watchToTheEnd ? "watched" : "closed early");
        // The subscriptions are made once and outlive a pass, so the counters are cleared for the
        // next one.
        loaded = rewards = 0;
        sdk->RequestRewardedVideo({kUnit, std::nullopt, "k", std::nullopt, 1, 2, "c"});
        Seconds(0.55);
        EXPECT_EQ(loaded, 1);
        sdk->ShowRewardedVideo(kUnit, std::nullopt);
        ASSERT_NE(Panel("AdRewardedVideo"), nullptr);
        EXPECT_EQ(Panel("AdCountdown")->GetComponent<engine::Text>()->text, "Reward in 5");
        // 240 of the countdown's 300 frames, leaving one second to go.
        Seconds(4);
        EXPECT_EQ(Panel("AdCountdown")->GetComponent<engine::Text>()->text, "Reward in 1");
        if (!watchToTheEnd) {
            EXPECT_TRUE(sdk->ActAsUser(AdUserAction::Close));
        }
        // Takes both passes to 5.1 s, just past the end of the countdown. The pass closed early
        // waits as long, so a reward paid late would be caught too.
        Seconds(1.1);
        EXPECT_EQ(rewards, watchToTheEnd ? 1 : 0);
        EXPECT_EQ(Panel("AdRewardedVideo"), nullptr);
    }
}

TEST_F(DesktopAds, GdprIsUnknownUntilInitialisedThenFollowsTheSettingOrTheForce) {
    struct Case {
        bool setting, forced;
        GdprApplies after;
    };
    // The last case has the setting off and the force on: the force wins, yet it too stays Unknown
    // until initialisation is done.
    for (const Case c : {Case{true, false, GdprApplies::Yes}, Case{false, false, GdprApplies::No},
                         Case{false, true, GdprApplies::Yes}}) {
        // A new SDK for each case, or the answer of the case before would still stand where
        // Unknown is expected.
        Use({.gdprApplies = c.setting});
        sdk->Initialize(kUnit);
        if (c.forced) sdk->ForceGdprApplicable();
        EXPECT_EQ(sdk->IsGdprApplicable(), GdprApplies::Unknown);
        Seconds(0.3);
        EXPECT_EQ(sdk->IsGdprApplicable(), c.after);
    }
}

TEST_F(DesktopAds, TheConsentDialogTakesAcceptOrDeclineAndTheStatusFollows) {
    int dialogLoaded = 0;
    AdSdk::Subscribe(AdNotification::ConsentDialogLoaded, [&] { ++dialogLoaded; });
    EXPECT_EQ(sdk->CurrentConsentStatus(), ConsentStatus::Unknown);
    // Both passes use the same SDK, so the second also shows that an answered dialog can be loaded
    // again and that Denied replaces an earlier Granted.
    for (const auto& [button, status] : {std::pair{"AdConsentAccept", ConsentStatus::Granted},
                                         std::pair{"AdConsentDecline", ConsentStatus::Denied}}) {
        sdk->LoadConsentDialog();
        Seconds(0.55);
        sdk->ShowConsentDialog();
        ASSERT_NE(Panel(button), nullptr);
        EXPECT_FALSE(sdk->ActAsUser(AdUserAction::Close)) << "the dialog wants an answer";
        ASSERT_TRUE(Panel(button)->GetComponent<engine::Button>()->Press().ok);
        Engine::RunFrames(1);
        EXPECT_EQ(Panel("AdConsentDialog"), nullptr);
        EXPECT_EQ(sdk->CurrentConsentStatus(), status);
    }
    EXPECT_EQ(dialogLoaded, 2);
    // The game can set the status directly, with no dialog, and the latest call wins.
    sdk->GrantConsent();
    EXPECT_EQ(sdk->CurrentConsentStatus(), ConsentStatus::Granted);
    sdk->RevokeConsent();
    EXPECT_EQ(sdk->CurrentConsentStatus(), ConsentStatus::Denied);
}

TEST_F(DesktopAds, TheConsentAnswerIsKeptForTheNextStartAndADamagedRecordAsksAgain) {
    struct Case {
        const char* what;
        std::function<void(DesktopAdSdk&)> answer;  // nothing: the record is planted instead
        // Written to the record file only when there is no answer; left empty, no file is made.
        std::string planted;
        ConsentStatus next;
        bool warned;
    };
    // Goes through the real dialog from load to press. A failed ASSERT leaves only this lambda, so
    // the case carries on to its own checks.
    const auto accept = [this](DesktopAdSdk& s) {
        s.LoadConsentDialog();
        Seconds(0.55);
        s.ShowConsentDialog();
        ASSERT_TRUE(Panel("AdConsentAccept")->GetComponent<engine::Button>()->Press().ok);
        Engine::RunFrames(1);
    };
    const std::vector<Case> cases = {
        {"accepted on the dialog", accept, "", ConsentStatus::Granted, false},
        {"granted by the game", [](DesktopAdSdk& s) { s.GrantConsent(); }, "", ConsentStatus::Granted, false},
        {"revoked from the menu", [](DesktopAdSdk& s) { s.RevokeConsent(); }, "", ConsentStatus::Denied, false},
        {"no record", nullptr, "", ConsentStatus::Unknown, false},
        {"a record of another kind", nullptr, "maybe\n", ConsentStatus::Unknown, true},
        {"a torn record", nullptr, "gran", ConsentStatus::Unknown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder. Without this, "no record" would find the answer left by
        // "revoked from the menu" and read Denied.
        std::filesystem::remove(dir.File("ad-consent.txt"));
        Use({});
        if (c.answer) c.answer(*sdk);
        else if (!c.planted.empty()) testsupport::WriteText(dir.File("ad-consent.txt"), c.planted);
        // Capturing starts after the answer is given, so only warnings from the next start and its
        // status reads are counted.
        engine::LogCapture log;
        Use({});  // the next start
        EXPECT_EQ(sdk->CurrentConsentStatus(), c.next);
        EXPECT_EQ(sdk->CurrentConsentStatus(), c.next) << "read once";
        // Counted over both reads above: a damaged record must warn exactly once, not once per
        // question, and a good or absent one not at all.
        int warnings = 0;
        for (const engine::LogLine& line : log.Lines()) warnings += line.level == engine::LogLevel::Warning;
        EXPECT_EQ(warnings, c.warned ? 1 : 0);
    }
}
