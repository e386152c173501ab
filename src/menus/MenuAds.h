#pragma once
// The five ad calls the main menu makes, and what it asks before them, in a
// seam of their own so a test can record them. By default they go to the
// game's Mediation; a scene without one gets an error line per call and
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
    // Whether the ad network knows yet if the GDPR applies; a recording knows at once.
    virtual bool GdprKnown() { return true; }
    // The consent dialog was asked for and is not answered yet.
    virtual bool ConsentPending() { return false; }
    // The dialog asked for has been shown (so waiting for the answer cannot hang on a dialog that never came).
    virtual bool ConsentShown() { return false; }

    // The installed calls, or the ones that reach Mediation. Reset with the
    // process state.
    static MenuAds& Get();
    static void Use(std::unique_ptr<MenuAds> ads);
    static void ResetForNewProcess();  // back to the calls that reach Mediation
};
