#include "menus/MenuAds.h"

#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"

namespace {

class NoAds : public MenuAds {
    static void Missing() { engine::Debug::LogError("No ad layer is present, the ad call is skipped !"); }

public:
    void LoadConsent() override { Missing(); }
    void RequestBanner() override { Missing(); }
    void RequestInterstitial() override { Missing(); }
    void ShowBanner() override { Missing(); }
    void RevokeConsent() override { Missing(); }
};

std::unique_ptr<MenuAds>& Installed() {
    static std::unique_ptr<MenuAds> ads;
    return ads;
}

}  // namespace

void MenuAds::ResetForNewProcess() { Installed().reset(); }

MenuAds& MenuAds::Get() {
    static NoAds none;
    return Installed() ? *Installed() : none;
}

void MenuAds::Use(std::unique_ptr<MenuAds> ads) { Installed() = std::move(ads); }
