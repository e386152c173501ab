// Mediation: the singleton rule, the set-up order, every operation's gate,
// log lines and SDK calls, and the consent dialog shown once it has loaded.
#include <gtest/gtest.h>

#include "ads/Mediation.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "ads/AdsFixture.h"

using namespace adstest;
using platform::ConsentStatus;
using platform::GdprApplies;

namespace {

// Calls the ad layer from its own creation step, as the menus do.
class EarlyCaller : public engine::Component {
public:
    // Instance() is used without a null check, so the scene has to create its Mediation object
    // before this component.
    void Awake() override { Mediation::Instance()->RequestBanner(); }
};

// Adds 1 for each match, since the bool converts to int. Objects already marked destroyed are left
// out, so a duplicate that has removed itself does not count even while the engine still lists it.
int LiveMediationObjects() {
    int n = 0;
    for (engine::SceneObject* o : engine::Engine::Objects()) n += o->name == "Mediation" && !o->destroyed();
    return n;
}

}  // namespace

// Opens "Menu" twice with different builders. The second Mediation differs from the first in unit,
// position and hideAds, so whichever of them leaked into the surviving instance would show in the
// checks at the end.
TEST_F(AdsTest, OpeningASceneThatHoldsMediationAgainKeepsTheFirstInstanceAndItsSettings) {
    Mediation* first = Open("Menu", OneEach(), [](Mediation& m) { m.nuvexBannerPosition = BannerPosition::BottomLeft; });
    ASSERT_NE(first, nullptr);
    engine::Engine::RunFrames(2);
    // Drops the set-up calls of the first instance; whatever is recorded from here on comes from
    // the reload.
    ClearRecords();

    // The copy in the reloaded scene would anchor banners elsewhere and hide ads.
    engine::Engine::RegisterScene("Menu", [] {
        auto* m = engine::Engine::CreateObject("Mediation")->AddComponent<Mediation>(AdUnits{{"ffffffffffffffffffffffffffffffff"}, {}, {}});
        m->nuvexBannerPosition = BannerPosition::Centered;
        m->hideAds = true;
    });
    engine::Engine::LoadScene("Menu");
    engine::Engine::RunFrames(2);

    EXPECT_EQ(Mediation::Instance(), first);
    EXPECT_EQ(LiveMediationObjects(), 1);
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(sdk->calls.empty()) << "the copy initialised the SDK again: " << sdk->calls.front();
    first->RequestBanner();
    // The unit is the first scene's, 4 is its BottomLeft, and 3 is the default size, which neither
    // scene changed. Had the copy taken over, the unit would be the row of f digits.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"RequestBanner " + kBanner + " 4 3"}));
    EXPECT_FALSE(first->hideAds);
}

// Pins the exact start-up order: initialise with the banner unit, register banner, interstitial
// and rewarded units, and then serve requests. The Caller object is built after Mediation in the
// same scene, so its request has to come last and find the settings in place.
TEST_F(AdsTest, CreationInitialisesTheSdkRegistersEachFormatAndCopiesTheBannerSettingsForEarlyCallers) {
    Open("Menu", OneEach(),
         [](Mediation& m) {
             m.nuvexBannerPosition = BannerPosition::BottomCenter;
             m.nuvexBannerSize = BannerSize::Width728Height90;
         },
         [] { engine::Engine::CreateObject("Caller")->AddComponent<EarlyCaller>(); });
    // Before any frame has run: the caller's request already carries the scene's settings.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{
                              "Initialize " + kBanner,
                              "RegisterBannerUnits " + kBanner,
                              "RegisterInterstitialUnits " + kInterstitial,
                              "RegisterRewardedVideoUnits " + kRewarded,
                              "RequestBanner " + kBanner + " 5 5",
                          }));
}

// A Mediation built on its own, with no scene object and no set-up step, shows the bare initial
// values. The operation table below relies on them: its banner requests end in "1 3".
TEST_F(AdsTest, BannerSettingsStartAtTheirDefaults) {
    Mediation m;
    EXPECT_EQ(m.GetPosition(), 1);  // TopCenter
    EXPECT_EQ(m.GetSize(), 3);      // Width336Height280
}

// One row of the operation table: the method to call, the state of the Mediation it is called on,
// and the exact info lines and SDK calls expected from that single call.
struct OperationCase {
    const char* name;
    // Fits operations that take no arguments and return nothing.
    void (Mediation::*operation)();
    bool hideAds;
    bool emptyLists;
    std::vector<std::string> log;
    std::vector<std::string> calls;
};

// Whole lists are compared, so an extra line or call fails a row just as a missing one does. Log
// lines and SDK calls are recorded separately: order is checked within each list, not between the
// two.
TEST_F(AdsTest, EveryOperationLogsPerUnitThenCallsTheSdkAndGatesAsItShould) {
    const std::string B = kBanner, I = kInterstitial, R = kRewarded;
    // Shared by the plain request, the request under hideAds and ShowRewarded, which asks for the
    // next video after showing one.
    const std::string rewardedRequest =
        "RequestRewardedVideo " + R + " none \"rewarded, video, nuvex\" none 37.7833 122.4167 \"customer101\"";
    // The three show operations request a replacement after showing, hence their two entries. With
    // hideAds set, a rewarded request still goes out, but ShowRewarded neither shows nor requests.
    // The consent operations reach the SDK without a log line, and ShowRewarded is silent when it
    // has no units.
    const std::vector<OperationCase> cases = {
        {"RequestBanner", &Mediation::RequestBanner, false, false,
         {"requesting banner with AdUnit: " + B}, {"RequestBanner " + B + " 1 3"}},
        {"ShowBanner", &Mediation::ShowBanner, false, false,
         {"showing banner with AdUnit: " + B, "requesting banner with AdUnit: " + B},
         {"ShowBanner " + B + " true", "RequestBanner " + B + " 1 3"}},
        {"HideBanner", &Mediation::HideBanner, false, false,
         {"hiding banner with AdUnit: " + B}, {"ShowBanner " + B + " false"}},
        {"DestroyBanner", &Mediation::DestroyBanner, false, false,
         {"destroying banner with AdUnit: " + B}, {"DestroyBanner " + B}},
        {"RequestInterstitial", &Mediation::RequestInterstitial, false, false,
         {"requesting interstitial with AdUnit: " + I}, {"RequestInterstitial " + I + " \"\" \"\""}},
        {"ShowInterstitial", &Mediation::ShowInterstitial, false, false,
         {"showing interstitial with AdUnit: " + I, "requesting interstitial with AdUnit: " + I},
         {"ShowInterstitial " + I, "RequestInterstitial " + I + " \"\" \"\""}},
        {"RequestRewarded", &Mediation::RequestRewarded, false, false,
         {"requesting rewarded video with AdUnit: " + R}, {rewardedRequest}},
        {"RequestRewarded ignores hideAds", &Mediation::RequestRewarded, true, false,
         {"requesting rewarded video with AdUnit: " + R}, {rewardedRequest}},
        {"ShowRewarded", &Mediation::ShowRewarded, false, false,
         {"showing rewarded video with AdUnit: " + R, "requesting rewarded video with AdUnit: " + R},
         {"ShowRewardedVideo " + R + " none", rewardedRequest}},
        {"ShowRewarded with hideAds", &Mediation::ShowRewarded, true, false, {}, {}},
        {"GrantConsent", &Mediation::GrantConsent, false, false, {}, {"GrantConsent"}},
        {"RevokeConsent", &Mediation::RevokeConsent, false, false, {}, {"RevokeConsent"}},
        // Empty lists: the show, hide and destroy operations say so; requests skip silently.
        {"RequestBanner, none", &Mediation::RequestBanner, false, true, {}, {}},
        {"ShowBanner, none", &Mediation::ShowBanner, false, true, {"No banner AdUnits available"}, {}},
        {"HideBanner, none", &Mediation::HideBanner, false, true, {"No banner AdUnits available"}, {}},
        {"DestroyBanner, none", &Mediation::DestroyBanner, false, true, {"No banner AdUnits available"}, {}},
        {"RequestInterstitial, none", &Mediation::RequestInterstitial, false, true, {}, {}},
        {"ShowInterstitial, none", &Mediation::ShowInterstitial, false, true, {"No Interstitial AdUnits available"}, {}},
        {"RequestRewarded, none", &Mediation::RequestRewarded, false, true, {}, {}},
        {"ShowRewarded, none", &Mediation::ShowRewarded, false, true, {}, {}},
    };
    // Numbers the scenes "Case0", "Case1" and so on, so that each row registers a builder under a
    // name of its own.
    int scene = 0;
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset the first row's Mediation would survive each load, and later rows
        // would run with its units and hideAds. Fresh also replaces the recording SDK, so a copy
        // of the sdk pointer must not be kept from one row to the next.
        Fresh();  // a fresh instance per case
        // The lambda holds c by reference. That works because Open builds the scene before it
        // returns; the registered builder must not run again once the row is over.
        Mediation* m = Open("Case" + std::to_string(scene++), c.emptyLists ? AdUnits{} : OneEach(),
                            [&c](Mediation& med) { med.hideAds = c.hideAds; });
        ASSERT_NE(m, nullptr);
        // Removes the initialise and register calls made while opening the scene, leaving the
        // operation's own output.
        ClearRecords();
        (m->*c.operation)();
        EXPECT_EQ(InfoLines(), c.log);
        EXPECT_EQ(sdk->calls, c.calls);
    }
}

// One row of the consent table. Loading and showing have separate expectations because they follow
// different rules.
struct ConsentCase {
    GdprApplies gdpr;
    ConsentStatus status;
    bool hideAds;
    bool loads;  // LoadConsent asks for the dialog
    bool shows;  // ShowConsent, and the loaded dialog, is shown
};

// Loading depends on the GDPR answer alone: a Yes loads even with consent granted or ads hidden.
// Showing also needs consent not yet granted and hideAds off. So Yes with Denied loads and shows,
// Yes with Granted loads but does not show, and an Unknown GDPR answer does neither, just like No.
TEST_F(AdsTest, ConsentIsLoadedAndShownOnlyWhereTheGdprSurelyAppliesAndNoConsentIsGiven) {
    const std::vector<ConsentCase> cases = {
        {GdprApplies::Yes, ConsentStatus::Unknown, false, true, true},
        {GdprApplies::Yes, ConsentStatus::Denied, false, true, true},
        {GdprApplies::Yes, ConsentStatus::Granted, false, true, false},
        {GdprApplies::Yes, ConsentStatus::Unknown, true, true, false},
        {GdprApplies::No, ConsentStatus::Unknown, false, false, false},
        {GdprApplies::Unknown, ConsentStatus::Unknown, false, false, false},
    };
    int scene = 0;
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gdpr " << static_cast<int>(c.gdpr) << " status "
                                          << static_cast<int>(c.status) << " hideAds " << c.hideAds);
        Fresh();
        Mediation* m = Open("Consent" + std::to_string(scene++), OneEach(),
                            [&c](Mediation& med) { med.hideAds = c.hideAds; });
        // Set after Fresh, which installs a new recording SDK, and after the scene is open, so the
        // answers have to be read when the consent methods are called, not remembered from
        // creation.
        sdk->gdpr = c.gdpr;
        sdk->consent = c.status;
        ClearRecords();
        m->LoadConsent();
        EXPECT_EQ(sdk->calls, c.loads ? std::vector<std::string>{"LoadConsentDialog"} : std::vector<std::string>{});
        ClearRecords();
        m->ShowConsent();
        const std::vector<std::string> shown =
            c.shows ? std::vector<std::string>{"ShowConsentDialog"} : std::vector<std::string>{};
        EXPECT_EQ(sdk->calls, shown);
        // Cleared so that the dialog shown by ShowConsent cannot stand in for the one the
        // notification has to bring up.
        ClearRecords();
        // The dialog that has loaded is put in front of the user under the same rule.
        platform::AdSdk::Deliver(platform::AdNotification::ConsentDialogLoaded);
        EXPECT_EQ(sdk->calls, shown);
        // Covers the notification alone, as the log was cleared just before it.
        EXPECT_TRUE(InfoLines().empty());
    }
}

// Follows one instance through its life: it outlasts a change to a scene that has no Mediation,
// then goes away with its own object.
TEST_F(AdsTest, TheInstanceSurvivesASceneWithoutOneAndIsGoneAfterItsObjectIsDestroyed) {
    Mediation* m = Open("Menu", OneEach());
    engine::Engine::RegisterScene("Bare", [] { engine::Engine::CreateObject("Ground"); });
    engine::Engine::LoadScene("Bare");
    engine::Engine::RunFrames(1);
    EXPECT_EQ(Mediation::Instance(), m);
    engine::Engine::Destroy(m->sceneObject());
    // The frame lets the destruction take effect. From here on m may dangle, so the checks below
    // go through the static accessors.
    engine::Engine::RunFrames(1);
    EXPECT_EQ(Mediation::Instance(), nullptr);
    // Require returns null as Instance does, but also logs an error that carries the text passed
    // in, here "a test", to tell which caller went without.
    EXPECT_EQ(Mediation::Require("a test"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No Mediation instance for a test: nothing is requested or shown"));
}
