#include "menus/MenuAds.h"

#include "ads/Mediation.h"

namespace {

// The game's ad layer: each call goes to the live Mediation, or is an error
// line naming the menu when the scene holds none.
class MediationAds : public MenuAds {
    template <class Call>
    static void Forward(Call call) {
        if (Mediation* m = Mediation::Require("MainMenu")) (m->*call)();
    }

public:
    void LoadConsent() override { Forward(&Mediation::LoadConsent); }
    void RequestBanner() override { Forward(&Mediation::RequestBanner); }
    void RequestInterstitial() override { Forward(&Mediation::RequestInterstitial); }
    void ShowBanner() override { Forward(&Mediation::ShowBanner); }
    void RevokeConsent() override { Forward(&Mediation::RevokeConsent); }
    // Without a Mediation there is no network to wait for: the calls go on at once, each an error line.
    bool GdprKnown() override { return !Mediation::Instance() || Mediation::GdprKnown(); }
    bool ConsentPending() override {
        const Mediation* m = Mediation::Instance();
        return m && m->ConsentPending();
    }
    bool ConsentShown() override {
        const Mediation* m = Mediation::Instance();
        return m && m->ConsentShown();
    }
};

std::unique_ptr<MenuAds>& Installed() {
    static std::unique_ptr<MenuAds> ads;
    return ads;
}

}  // namespace

void MenuAds::ResetForNewProcess() { Installed().reset(); }

MenuAds& MenuAds::Get() {
    static MediationAds mediation;
    return Installed() ? *Installed() : mediation;
}

void MenuAds::Use(std::unique_ptr<MenuAds> ads) { Installed() = std::move(ads); }
