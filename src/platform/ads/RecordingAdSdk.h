#pragma once
// An ad SDK for tests: writes down every call as AdSdk::CallLine does and
// answers the consent queries from its fields. Nothing loads or shows by
// itself; a test delivers notifications with AdSdk::Deliver.
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace platform {

class RecordingAdSdk : public IAdSdk {
public:
    std::vector<std::string> calls;  // in call order
    GdprApplies gdpr = GdprApplies::Yes;
    ConsentStatus consent = ConsentStatus::Unknown;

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
};

}  // namespace platform
