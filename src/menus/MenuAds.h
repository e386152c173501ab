#pragma once
// The five ad calls the main menu makes, in a seam of their own so the menu
// reads the same whichever ad layer serves them. The ad layer installs its
// implementation when it is wired; without one each call is an error line and
// nothing is requested.
#include <memory>

class MenuAds {
public:
    virtual ~MenuAds() = default;
    virtual void LoadConsent() = 0;
    virtual void RequestBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowBanner() = 0;
    virtual void RevokeConsent() = 0;

    // The installed calls, or ones that only log that no ad layer is present.
    // Reset with the process state.
    static MenuAds& Get();
    static void Use(std::unique_ptr<MenuAds> ads);
    static void ResetForNewProcess();
};
