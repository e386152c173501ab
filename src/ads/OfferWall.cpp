/*
 * Ties a button and a counter label to the SDK's rewarded-video notifications. While enabled, the
 * component listens for two of them: a loaded video shows the button, a reward raises the counter,
 * hides the button and starts polling. Polling goes through Mediation and ends once it finds the
 * button active. The counter is shared by all instances.
 */
#include "ads/OfferWall.h"

#include <string>

#include "ads/Mediation.h"
#include "combat/Saturating.h"
#include "platform/ads/AdSdk.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ComponentOperations.h"
#include "platform/engine/ProcessState.h"

using platform::AdNotification;
using platform::AdSdk;

namespace {
constexpr double kPollSeconds = 2.0;
constexpr int kRewardStep = 5;
}  // namespace

int& OfferWall::counter() {
    static int value = 0;
    return value;
}

void OfferWall::Awake() {
    if (Mediation* m = Mediation::Require("OfferWall")) m->RequestRewarded();
}

void OfferWall::OnEnable() {
    // The listeners capture a handle, so one that outlives the component finds null and does
    // nothing.
    const engine::Ref<OfferWall> self(this);
    loadedListener_ = AdSdk::Subscribe(AdNotification::RewardedVideoLoaded, [self] {
        if (OfferWall* o = self.Get()) o->RewardedVideoLoaded();
    });
    rewardListener_ = AdSdk::Subscribe(AdNotification::RewardedVideoReward, [self] {
        if (OfferWall* o = self.Get()) o->RewardEarned();
    });
}

void OfferWall::OnDisable() {
    AdSdk::Unsubscribe(loadedListener_);
    AdSdk::Unsubscribe(rewardListener_);
    loadedListener_ = rewardListener_ = 0;
    // Deactivating the object ended the polling routine; disabling only this component did not.
    if (!sceneObject()->activeInTree()) polling_ = false;
}

void OfferWall::Start() {
    SetActive(offerWallButton, false);
    if (EnabeOfferWall) LaunchPolling();
}

void OfferWall::Update() {
    // Rewritten on each update, so a reset of the shared counter shows up too.
    if (engine::Text* t = totalText.Get()) t->text = std::to_string(counter());
}

void OfferWall::ShowRewardedVideo() {
    if (Mediation* m = Mediation::Require("OfferWall.ShowRewardedVideo")) m->ShowRewarded();
}

void OfferWall::LaunchPolling() {
    if (polling_) return;
    StartRoutine(Polling());
}

engine::Routine OfferWall::Polling() {
    polling_ = true;
    for (;;) {
        engine::SceneObject* button = offerWallButton.Get();
        // Checked before the first wait, so an active button ends the routine without a request.
        // Otherwise requests go out after 2, 4, 6 seconds and so on. A missing button never ends
        // it.
        if (button && button->ownActive()) break;
        co_await engine::WaitForSeconds(kPollSeconds);
        if (Mediation* m = Mediation::Require("OfferWall")) m->RequestRewarded();
    }
    polling_ = false;
}

void OfferWall::RewardedVideoLoaded() { SetActive(offerWallButton, true); }

void OfferWall::RewardEarned() {
    // A plain signed addition would be undefined on overflow.
    counter() = SaturatingAdd(counter(), kRewardStep);
    if (engine::Text* t = totalText.Get()) t->text = std::to_string(counter());
    // Hidden before LaunchPolling, because Polling would stop at once on a button still active.
    SetActive(offerWallButton, false);
    LaunchPolling();
}

void RegisterOfferWall() {
    engine::ProcessState::OnReset("OfferWall", &OfferWall::ResetCounter);
    engine::Operations::Bind<OfferWall>("OfferWall", "ShowRewardedVideo", &OfferWall::ShowRewardedVideo);
}
