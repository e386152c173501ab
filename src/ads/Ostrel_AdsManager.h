#pragma once
// A scene-placed facade over Mediation::Instance() for scene events. Before
// its first frame it forces the GDPR to apply and requests a banner, an
// interstitial and a rewarded video. Without a Mediation instance each
// forwarding operation logs an error and requests nothing.
#include "platform/engine/Component.h"

class Ostrel_AdsManager : public engine::Component {  // spelled as the game has it: docs/glossary.md
public:
    void Start() override;

    void RequestBanner();
    void DestroyBanner();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewarded();
    void LoadConsent();
    void RevokeConsent();
    static void ForceGDPR();

    // Sign-in and the game-service screens are not offered on any platform the game ships on.
    void SignIn() {}
    void Achievements() {}
    void Leaderboard() {}
    void SignOut() {}
};

void RegisterOstrelAdsManager();
