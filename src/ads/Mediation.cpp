/*
 * Passes the game's banner, interstitial, rewarded-video and consent calls to the ad SDK through
 * one live component. Awake claims the live slot, starts the SDK, registers the unit lists and
 * subscribes to the consent notification, so it has to run before the other operations. The show
 * operations end with a new request for the next ad. Consent takes two steps: LoadConsent asks for
 * the dialog, and the SDK's loaded notification leads to ShowConsent. The unit lists are fixed at
 * construction, and an empty one makes its format's requests do nothing.
 */
#include "ads/Mediation.h"

#include "platform/ads/AdSdk.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ComponentOperations.h"
#include "platform/engine/ProcessState.h"

using engine::Debug;
using platform::AdSdk;

namespace {

// A handle and not a raw pointer, so that Instance() gives null once the component is destroyed.
engine::Ref<Mediation>& LiveInstance() {
    static engine::Ref<Mediation> instance;
    return instance;
}

// The request arguments the ad networks get with every rewarded video.
constexpr const char* kRewardedKeywords = "rewarded, video, nuvex";
constexpr double kLatitude = 37.7833;
constexpr double kLongitude = 122.4167;
constexpr const char* kCustomerId = "customer101";

}  // namespace

Mediation* Mediation::Instance() { return LiveInstance().Get(); }

Mediation* Mediation::Require(const char* caller) {
    Mediation* m = Instance();
    if (!m) Debug::LogError(std::string("No Mediation instance for ") + caller + ": nothing is requested or shown");
    return m;
}

Mediation::Mediation(AdUnits units)
    : _bannerAdUnits(std::move(units.banner)),
      _interstitialAdUnits(std::move(units.interstitial)),
      _rewardedVideoAdUnits(std::move(units.rewardedVideo)) {}

bool Mediation::IsAdUnitArrayNullOrEmpty(const std::vector<std::string>& list) { return list.empty(); }

// Testing live != this lets the live instance come through here again unharmed. For a later copy,
// the destroy call doesn't leave Awake, so duplicate_ tells Awake to stop before it touches the
// SDK.
void Mediation::MakeSingleton() {
    Mediation* live = Instance();
    if (live && live != this) {
        duplicate_ = true;
        engine::Engine::Destroy(sceneObject());
        return;
    }
    LiveInstance() = this;
    engine::Engine::KeepAcrossScenes(sceneObject());
}

void Mediation::Awake() {
    MakeSingleton();
    if (duplicate_) return;
    platform::IAdSdk& sdk = AdSdk::Get();
    // The SDK starts with the first banner unit, or an empty string when there is none, before any
    // list is registered.
    sdk.Initialize(_bannerAdUnits.empty() ? std::string() : _bannerAdUnits.front());
    sdk.RegisterAdUnits(platform::AdFormat::Banner, _bannerAdUnits);
    sdk.RegisterAdUnits(platform::AdFormat::Interstitial, _interstitialAdUnits);
    sdk.RegisterAdUnits(platform::AdFormat::RewardedVideo, _rewardedVideoAdUnits);
    // RequestBanner sends these copies, so changing the public settings after Awake doesn't affect
    // it. With the defaults they are 1 (TopCenter) and 3 (Width336Height280).
    position = static_cast<int>(nuvexBannerPosition);
    size = static_cast<int>(nuvexBannerSize);
    // The consent dialog that LoadConsent asked for is shown as soon as it is ready.
    consentListener_ = AdSdk::Subscribe(platform::AdNotification::ConsentDialogLoaded, [self = engine::Ref<Mediation>(this)] {
        // The notification may come after this component is gone, so the handle is checked first.
        if (Mediation* m = self.Get()) m->ShowConsent();
    });
}

void Mediation::OnDestroy() {
    // A duplicate left Awake before subscribing: its listener is still 0 and there is nothing to
    // give back.
    if (consentListener_) AdSdk::Unsubscribe(consentListener_);
    consentListener_ = 0;
}

void Mediation::RequestBanner() {
    if (IsAdUnitArrayNullOrEmpty(_bannerAdUnits)) return;
    for (const std::string& unit : _bannerAdUnits) {
        Debug::Log("requesting banner with AdUnit: " + unit);
        AdSdk::Get().RequestBanner(unit, position, size);
    }
}

void Mediation::ShowBanner() {
    if (IsAdUnitArrayNullOrEmpty(_bannerAdUnits)) {
        Debug::Log("No banner AdUnits available");
    } else {
        for (const std::string& unit : _bannerAdUnits) {
            Debug::Log("showing banner with AdUnit: " + unit);
            AdSdk::Get().ShowBanner(unit, true);
        }
    }
    RequestBanner();
}

void Mediation::HideBanner() {
    if (IsAdUnitArrayNullOrEmpty(_bannerAdUnits)) return Debug::Log("No banner AdUnits available");
    for (const std::string& unit : _bannerAdUnits) {
        Debug::Log("hiding banner with AdUnit: " + unit);
        AdSdk::Get().ShowBanner(unit, false);
    }
}

void Mediation::DestroyBanner() {
    if (IsAdUnitArrayNullOrEmpty(_bannerAdUnits)) return Debug::Log("No banner AdUnits available");
    for (const std::string& unit : _bannerAdUnits) {
        Debug::Log("destroying banner with AdUnit: " + unit);
        AdSdk::Get().DestroyBanner(unit);
    }
}

void Mediation::RequestInterstitial() {
    if (IsAdUnitArrayNullOrEmpty(_interstitialAdUnits)) return;
    for (const std::string& unit : _interstitialAdUnits) {
        Debug::Log("requesting interstitial with AdUnit: " + unit);
        AdSdk::Get().RequestInterstitial(unit, "", "");
    }
}

void Mediation::ShowInterstitial() {
    if (IsAdUnitArrayNullOrEmpty(_interstitialAdUnits)) {
        Debug::Log("No Interstitial AdUnits available");
    } else {
        for (const std::string& unit : _interstitialAdUnits) {
            Debug::Log("showing interstitial with AdUnit: " + unit);
            AdSdk::Get().ShowInterstitial(unit);
        }
    }
    RequestInterstitial();
}

void Mediation::RequestRewarded() {
    if (IsAdUnitArrayNullOrEmpty(_rewardedVideoAdUnits)) return;
    for (const std::string& unit : _rewardedVideoAdUnits) {
        Debug::Log("requesting rewarded video with AdUnit: " + unit);
        AdSdk::Get().RequestRewardedVideo(
            {unit, std::nullopt, kRewardedKeywords, std::nullopt, kLatitude, kLongitude, kCustomerId});
    }
}

// hideAds stops the follow-up request as well, but a direct call to RequestRewarded doesn't look
// at it. With no units the loop does nothing and, unlike the other two formats, nothing is logged.
void Mediation::ShowRewarded() {
    if (hideAds) return;
    for (const std::string& unit : _rewardedVideoAdUnits) {
        Debug::Log("showing rewarded video with AdUnit: " + unit);
        AdSdk::Get().ShowRewardedVideo(unit, std::nullopt);
    }
    RequestRewarded();
}

// An Unknown answer is treated like a no and isn't retried here, so a caller has to wait for
// GdprKnown() first. Clearing consentShown_ makes it speak of this dialog, not an earlier one.
void Mediation::LoadConsent() {
    if (AdSdk::Get().IsGdprApplicable() != platform::GdprApplies::Yes) return;
    consentAsked_ = true;
    consentShown_ = false;
    AdSdk::Get().LoadConsentDialog();
}

bool Mediation::GdprKnown() { return AdSdk::Get().IsGdprApplicable() != platform::GdprApplies::Unknown; }

// An answer doesn't clear consentAsked_; the wait ends when the status leaves Unknown. Denied is
// an answer too, so it isn't pending.
bool Mediation::ConsentPending() const {
    platform::IAdSdk& sdk = AdSdk::Get();
    return consentAsked_ && sdk.IsGdprApplicable() == platform::GdprApplies::Yes &&
           sdk.CurrentConsentStatus() == platform::ConsentStatus::Unknown;
}

// Reached from the loaded notification and also by name, so it checks the GDPR state itself. A
// player who denied consent can be asked again. An early return leaves consentShown_ unchanged.
void Mediation::ShowConsent() {
    if (hideAds) return;
    platform::IAdSdk& sdk = AdSdk::Get();
    if (sdk.IsGdprApplicable() != platform::GdprApplies::Yes) return;
    const platform::ConsentStatus status = sdk.CurrentConsentStatus();
    if (status == platform::ConsentStatus::Unknown || status == platform::ConsentStatus::Denied) {
        consentShown_ = true;
        sdk.ShowConsentDialog();
    }
}

void Mediation::GrantConsent() { AdSdk::Get().GrantConsent(); }

void Mediation::RevokeConsent() { AdSdk::Get().RevokeConsent(); }

void RegisterMediation() {
    using engine::Operations;
    // Forgets the instance without destroying its object; the next Mediation to run Awake takes
    // the slot.
    engine::ProcessState::OnReset("Mediation", [] { LiveInstance() = engine::Ref<Mediation>(); });
    Operations::Bind<Mediation>("Mediation", "RequestBanner", &Mediation::RequestBanner);
    Operations::Bind<Mediation>("Mediation", "ShowBanner", &Mediation::ShowBanner);
    Operations::Bind<Mediation>("Mediation", "HideBanner", &Mediation::HideBanner);
    Operations::Bind<Mediation>("Mediation", "DestroyBanner", &Mediation::DestroyBanner);
    Operations::Bind<Mediation>("Mediation", "RequestInterstitial", &Mediation::RequestInterstitial);
    Operations::Bind<Mediation>("Mediation", "ShowInterstitial", &Mediation::ShowInterstitial);
    Operations::Bind<Mediation>("Mediation", "RequestRewarded", &Mediation::RequestRewarded);
    Operations::Bind<Mediation>("Mediation", "ShowRewarded", &Mediation::ShowRewarded);
    Operations::Bind<Mediation>("Mediation", "LoadConsent", &Mediation::LoadConsent);
    Operations::Bind<Mediation>("Mediation", "ShowConsent", &Mediation::ShowConsent);
    Operations::Bind<Mediation>("Mediation", "GrantConsent", &Mediation::GrantConsent);
    Operations::Bind<Mediation>("Mediation", "RevokeConsent", &Mediation::RevokeConsent);
}
