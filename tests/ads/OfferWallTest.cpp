// The rewarded-video button and the scene-placed facade over Mediation.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "ads/OfferWall.h"
#include "ads/Ostrel_AdsManager.h"
#include "platform/engine/Widgets.h"

using namespace adstest;
using engine::Engine;
using platform::AdNotification;
using platform::AdSdk;

namespace {

// BuildWall runs inside the lambda handed to Open, so a test keeps its own Wall and has the lambda
// fill it by reference. The pointers are plain ones to objects made through the engine.
struct Wall {
    OfferWall* wall = nullptr;
    engine::SceneObject* button = nullptr;
    engine::Text* total = nullptr;
};

// The button and label as a menu lays them out; the wall on an object of its own.
Wall BuildWall(bool enabled) {
    Wall w;
    w.button = Engine::CreateObject("offerWallButton");
    // The button reaches the wall by this operation name, not by a pointer, so pressing it in a
    // test also exercises the lookup.
    w.button->AddComponent<engine::Button>()->operation = "OfferWall.ShowRewardedVideo";
    w.total = Engine::CreateObject("totalText")->AddComponent<engine::Text>();
    w.wall = Engine::CreateObject("OfferWall")->AddComponent<OfferWall>();
    // The flag and the references are set after AddComponent but before the first frame, so code
    // that runs at creation cannot count on them.
    w.wall->EnabeOfferWall = enabled;
    w.wall->offerWallButton = w.button;
    w.wall->totalText = w.total;
    return w;
}

// A call line carries its ad unit after the name, so only the start is compared; each match adds 1
// through the bool.
int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
}

}  // namespace

TEST_F(AdsTest, OfferWallWithoutPollingStillShowsItsButtonOnceTheVideoAskedForAtCreationHasLoaded) {
    Wall w;
    Open("Menu", OneEach(), {}, [&w] { w = BuildWall(false); });
    EXPECT_EQ(Count(sdk->calls, "RequestRewardedVideo"), 1) << "asked for at creation";
    Engine::RunFrames(1);
    EXPECT_FALSE(w.button->ownActive());
    // At 60 frames a second this is ten seconds, time for five requests if the wall were polling.
    Engine::RunFrames(600);
    EXPECT_EQ(Count(sdk->calls, "RequestRewardedVideo"), 1) << "no polling without EnabeOfferWall";
    AdSdk::Deliver(AdNotification::RewardedVideoLoaded);
    EXPECT_TRUE(w.button->ownActive());
}

TEST_F(AdsTest, OfferWallPollsEveryTwoSecondsUntilLoadedAndTwoRewardsShowTen) {
    Wall w;
    Open("Menu", OneEach(), {}, [&w] { w = BuildWall(true); });
    Engine::RunFrames(1);
    // Drops the request made at creation, so that the count below holds polled requests only.
    sdk->calls.clear();
    Engine::RunFrames(2 * 60 * 3);  // six game seconds
    // 360 frames at one request per 120 frames give 3.
    EXPECT_EQ(Count(sdk->calls, "RequestRewardedVideo"), 3);

    AdSdk::Deliver(AdNotification::RewardedVideoLoaded);
    EXPECT_TRUE(w.button->ownActive());
    sdk->calls.clear();
    // 600 frames would hold five polling intervals, so a count of one shows that the routine
    // ended.
    Engine::RunFrames(600);
    // The wait under way ends with its request; then the routine sees the button and stops.
    EXPECT_EQ(Count(sdk->calls, "RequestRewardedVideo"), 1);
    sdk->calls.clear();

    ASSERT_TRUE(w.button->GetComponent<engine::Button>()->Press().ok);
    EXPECT_EQ(sdk->calls.front(), "ShowRewardedVideo " + kRewarded + " none");
    AdSdk::Deliver(AdNotification::RewardedVideoReward);
    // The reward hides the button and adds 5. The second load and reward bring the total to 10,
    // which the static counter must match.
    EXPECT_FALSE(w.button->ownActive());
    EXPECT_EQ(w.total->text, "5");
    AdSdk::Deliver(AdNotification::RewardedVideoLoaded);
    AdSdk::Deliver(AdNotification::RewardedVideoReward);
    Engine::RunFrames(1);
    EXPECT_EQ(w.total->text, "10");
    EXPECT_EQ(OfferWall::Counter(), 10);

    // After the reward it polls again, one routine however many rewards came.
    sdk->calls.clear();
    Engine::RunFrames(2 * 60 * 2);
    // 240 frames hold two intervals; a routine started for each of the two rewards would give four
    // requests.
    EXPECT_EQ(Count(sdk->calls, "RequestRewardedVideo"), 2);
}

TEST_F(AdsTest, FacadeForcesTheGdprThenRequestsEachFormatBeforeItsFirstFrame) {
    Open("Menu", OneEach(), {}, [] { Engine::CreateObject("Ads")->AddComponent<Ostrel_AdsManager>(); });
    // What Mediation called while the scene opened is dropped, so the four calls below are those
    // of the first frame alone.
    sdk->calls.clear();
    Engine::RunFrames(1);
    ASSERT_EQ(sdk->calls.size(), 4u);
    EXPECT_EQ(sdk->calls[0], "ForceGdprApplicable");
    EXPECT_EQ(sdk->calls[1].rfind("RequestBanner ", 0), 0u);
    EXPECT_EQ(sdk->calls[2].rfind("RequestInterstitial ", 0), 0u);
    EXPECT_EQ(sdk->calls[3].rfind("RequestRewardedVideo ", 0), 0u);
}

TEST_F(AdsTest, WithoutMediationTheFacadeAndTheWallLogAnErrorAndRequestNothing) {
    Engine::RegisterScene("NoAds", [] {
        Engine::CreateObject("Ads")->AddComponent<Ostrel_AdsManager>();
        BuildWall(true);
    });
    Engine::LoadScene("NoAds");
    // 200 frames run past the wall's two-second interval of 120 frames, so a request made by
    // polling would show up as well.
    Engine::RunFrames(200);
    // Forcing the GDPR goes through even without a Mediation instance; the three requests and the
    // wall's own stop at an error.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{"ForceGdprApplicable"}));
    for (const char* caller : {"Ostrel_AdsManager.RequestBanner", "Ostrel_AdsManager.RequestInterstitial",
                               "Ostrel_AdsManager.RequestRewarded", "OfferWall"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 std::string("No Mediation instance for ") + caller + ": nothing is requested or shown"))
            << caller;
}
