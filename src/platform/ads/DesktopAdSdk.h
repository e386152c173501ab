#pragma once
// The ad SDK on the desktop: a pretend network that behaves like a real one
// and shows what it does. Requests load after a short real-time delay; a shown
// banner is a panel at its position and size, an interstitial a full-canvas
// panel with a close button, a rewarded video a panel that counts down and
// then reports the reward (closed early it pays nothing), the consent dialog a
// panel with accept and decline. The panels are UI widgets under one object
// that survives scene loads ("AdPanels"), so the window draws them; every call
// is also told as the platform event "ad CALL LINE".
//
// Waits follow real time, so an interstitial shown in a paused game still
// loads and counts. The user's consent answer is kept in the data folder's
// "ad-consent.txt", as a phone's SDK keeps it on the device: a player who
// accepted is not asked again at the next start. Whether the GDPR applies is a setting, unknown until the
// initialisation has finished.
#include <map>
#include <optional>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Widgets.h"

namespace platform {

struct DesktopAdSettings {
    bool gdprApplies = true;
    double initSeconds = 0.25;     // until IsGdprApplicable knows
    double loadSeconds = 0.5;      // every request and the consent dialog
    double rewardedSeconds = 5.0;  // a rewarded video's count-down
};

class DesktopAdSdk : public IAdSdk {
public:
    explicit DesktopAdSdk(DesktopAdSettings settings = {}) : settings_(settings) {}

    void Initialize(const std::string& adUnitId) override;
    void RegisterAdUnits(AdFormat format, const std::vector<std::string>& adUnitIds) override;
    void RequestBanner(const std::string& adUnitId, int position, int maxSize) override;
    void ShowBanner(const std::string& adUnitId, bool show) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                             const std::string& userDataKeywords) override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void RequestRewardedVideo(const RewardedVideoRequest& request) override;
    void ShowRewardedVideo(const std::string& adUnitId, const std::optional<std::string>& customData) override;
    GdprApplies IsGdprApplicable() override;
    ConsentStatus CurrentConsentStatus() override;
    void LoadConsentDialog() override;
    void ShowConsentDialog() override;
    void ForceGdprApplicable() override;
    void GrantConsent() override;
    void RevokeConsent() override;
    bool ActAsUser(AdUserAction action) override;

    // The setting behind IsGdprApplicable once initialised (the console's `ad gdpr`).
    void SetGdprApplies(bool applies) { settings_.gdprApplies = applies; }

    // Once a frame, from the panels' own component: loads finish, the count-down runs.
    void Tick();

    // The canvas rectangle of a banner: BannerPosition and BannerSize numbering,
    // unknown numbers fall back to top centre and 320 x 50.
    static engine::CanvasRect BannerRect(int position, int maxSize);

private:
    struct Pending {
        std::optional<int64_t> readyAt;  // real ticks; set while a request is loading
        bool loaded = false;
    };
    struct Banner {
        Pending load;
        bool shown = false;
        int position = 1;
        int maxSize = 2;
        engine::Ref<engine::SceneObject> panel;
    };

    void Start(Pending& p, double seconds);
    static bool Due(Pending& p, int64_t now);  // true once, when the load finishes
    engine::SceneObject* Root();
    void RefreshBanner(const std::string& adUnitId, Banner& banner);
    // The stored answer, read once: a missing file is no answer; a damaged one
    // is no answer either, with one warning line.
    void ReadStoredConsent();
    void SetConsent(ConsentStatus status);  // and keep it for the next start

    DesktopAdSettings settings_;
    std::optional<int64_t> initDoneAt_;
    bool initialized_ = false;
    bool forced_ = false;
    ConsentStatus consent_ = ConsentStatus::Unknown;
    bool consentRead_ = false;
    std::map<std::string, Banner> banners_;
    std::map<std::string, Pending> interstitials_;
    std::map<std::string, Pending> rewarded_;
    Pending consentDialog_;

    engine::Ref<engine::SceneObject> root_;
    engine::Ref<engine::SceneObject> interstitialPanel_;
    std::string interstitialUnit_;
    engine::Ref<engine::SceneObject> rewardedPanel_;
    engine::Ref<engine::Text> rewardedCountdown_;
    std::string rewardedUnit_;
    int64_t rewardAt_ = 0;
    engine::Ref<engine::SceneObject> consentPanel_;
};

// The panels' buttons: "AdSdk.Close", "AdSdk.Accept", "AdSdk.Decline", acting
// as the user on the process's SDK.
void RegisterAdSdkOperations();

}  // namespace platform
