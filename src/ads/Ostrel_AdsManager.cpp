/*
 * Hands the ad operations of a scene component on to the Mediation object and publishes them by
 * name. Most methods are one call to Forward, which looks Mediation up afresh, so no pointer to it
 * is kept between calls. ForceGDPR takes another path and speaks to the ad SDK directly.
 */
#include "ads/Ostrel_AdsManager.h"

#include <functional>

#include "ads/Mediation.h"
#include "platform/ads/AdSdk.h"
#include "platform/engine/ComponentOperations.h"

namespace {

// The caller's name goes to Mediation::Require, and a null result skips the operation, so callers
// need no check of their own.
void Forward(const char* caller, void (Mediation::*operation)()) {
    if (Mediation* m = Mediation::Require(caller)) (m->*operation)();
}

}  // namespace

// The GDPR flag is set first, so that it is already in force when the three requests are made.
void Ostrel_AdsManager::Start() {
    ForceGDPR();
    RequestBanner();
    RequestInterstitial();
    RequestRewarded();
}

void Ostrel_AdsManager::RequestBanner() { Forward("Ostrel_AdsManager.RequestBanner", &Mediation::RequestBanner); }
void Ostrel_AdsManager::DestroyBanner() { Forward("Ostrel_AdsManager.DestroyBanner", &Mediation::DestroyBanner); }
void Ostrel_AdsManager::ShowBanner() { Forward("Ostrel_AdsManager.ShowBanner", &Mediation::ShowBanner); }
void Ostrel_AdsManager::HideBanner() { Forward("Ostrel_AdsManager.HideBanner", &Mediation::HideBanner); }
void Ostrel_AdsManager::RequestInterstitial() {
    Forward("Ostrel_AdsManager.RequestInterstitial", &Mediation::RequestInterstitial);
}
void Ostrel_AdsManager::ShowInterstitial() {
    Forward("Ostrel_AdsManager.ShowInterstitial", &Mediation::ShowInterstitial);
}
void Ostrel_AdsManager::RequestRewarded() { Forward("Ostrel_AdsManager.RequestRewarded", &Mediation::RequestRewarded); }
void Ostrel_AdsManager::LoadConsent() { Forward("Ostrel_AdsManager.LoadConsent", &Mediation::LoadConsent); }
void Ostrel_AdsManager::RevokeConsent() { Forward("Ostrel_AdsManager.RevokeConsent", &Mediation::RevokeConsent); }
// Needs no Mediation object, so it takes effect even where the forwarding operations do nothing.
void Ostrel_AdsManager::ForceGDPR() { platform::AdSdk::Get().ForceGdprApplicable(); }

void RegisterOstrelAdsManager() {
    using engine::Operations;
    using M = Ostrel_AdsManager;
    const char* type = "Ostrel_AdsManager";
    Operations::Bind<M>(type, "RequestBanner", &M::RequestBanner);
    Operations::Bind<M>(type, "DestroyBanner", &M::DestroyBanner);
    Operations::Bind<M>(type, "ShowBanner", &M::ShowBanner);
    Operations::Bind<M>(type, "HideBanner", &M::HideBanner);
    Operations::Bind<M>(type, "RequestInterstitial", &M::RequestInterstitial);
    Operations::Bind<M>(type, "ShowInterstitial", &M::ShowInterstitial);
    Operations::Bind<M>(type, "RequestRewarded", &M::RequestRewarded);
    Operations::Bind<M>(type, "LoadConsent", &M::LoadConsent);
    Operations::Bind<M>(type, "RevokeConsent", &M::RevokeConsent);
    // The bodies of these four are empty: calling them by name resolves but changes nothing.
    Operations::Bind<M>(type, "SignIn", &M::SignIn);
    Operations::Bind<M>(type, "Achievements", &M::Achievements);
    Operations::Bind<M>(type, "Leaderboard", &M::Leaderboard);
    Operations::Bind<M>(type, "SignOut", &M::SignOut);
    // A static function has no component to be called on, so it is bound under its full dotted
    // name instead of a type and an operation.
    Operations::BindStatic<void>("Ostrel_AdsManager.ForceGDPR", std::function<void()>(&M::ForceGDPR));
}
