#pragma once
// The advertising SDK, by the roles the game's ad layer uses: initialise,
// register the ad units of a format, banners, interstitials, rewarded videos,
// GDPR consent, and notifications delivered on the frame loop. One SDK serves
// the process (desktop by default, a recording one in tests); it is put back
// to a fresh desktop SDK with the process state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AdFormat { Banner, Interstitial, RewardedVideo };

// Whether the GDPR applies to this user; Unknown until the SDK has finished initialising.
enum class GdprApplies { No, Yes, Unknown };

// The SDK's own numbering of the consent status.
enum class ConsentStatus { Unknown = 0, Denied = 1, Granted = 2 };

// Delivered on the frame loop, carrying no data.
enum class AdNotification {
    RewardedVideoLoaded,  // a requested rewarded video is ready to show
    RewardedVideoReward,  // the user watched a rewarded video to its end
    ConsentDialogLoaded,  // the consent dialog asked for by LoadConsentDialog is ready
};

// What a user can do on the ad or dialog in front of them.
enum class AdUserAction { Close, Accept, Decline };

struct RewardedVideoRequest {
    std::string adUnitId;
    std::optional<std::string> mediationSettings;  // per-network settings; none when absent
    std::string keywords;
    std::optional<std::string> userDataKeywords;
    double latitude = 0;
    double longitude = 0;
    std::string customerId;
};

class IAdSdk {
public:
    virtual ~IAdSdk() = default;

    virtual void Initialize(const std::string& adUnitId) = 0;
    virtual void RegisterAdUnits(AdFormat format, const std::vector<std::string>& adUnitIds) = 0;

    // position and maxSize in the SDK's numbering (the game's BannerPosition and BannerSize values).
    virtual void RequestBanner(const std::string& adUnitId, int position, int maxSize) = 0;
    virtual void ShowBanner(const std::string& adUnitId, bool show) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;

    virtual void RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                     const std::string& userDataKeywords) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void RequestRewardedVideo(const RewardedVideoRequest& request) = 0;
    virtual void ShowRewardedVideo(const std::string& adUnitId, const std::optional<std::string>& customData) = 0;

    virtual GdprApplies IsGdprApplicable() = 0;
    virtual ConsentStatus CurrentConsentStatus() = 0;
    virtual void LoadConsentDialog() = 0;
    virtual void ShowConsentDialog() = 0;
    virtual void ForceGdprApplicable() = 0;
    virtual void GrantConsent() = 0;
    virtual void RevokeConsent() = 0;

    // The user acts on whatever ad or dialog is showing; false when nothing showing takes the action.
    virtual bool ActAsUser(AdUserAction action) = 0;
};

class AdSdk {
public:
    static IAdSdk& Get();
    static void Use(std::unique_ptr<IAdSdk> sdk);  // a null SDK is ignored
    static void ResetForNewProcess();  // the desktop SDK again, no listeners

    // Listeners are called in the order they subscribed.
    static int Subscribe(AdNotification kind, std::function<void()> listener);
    static void Unsubscribe(int id);
    // For implementations, from the frame loop.
    static void Deliver(AdNotification kind);

    // One SDK call as "OPERATION [UNIT] [ARGS]": texts quoted, absent values as none.
    static std::string CallLine(std::string_view operation, const std::vector<std::string>& parts);
    static std::string Quoted(std::string_view text);
    static std::string Number(double value);  // shortest form that reads back the same
    static std::string_view FormatName(AdFormat format);
    static std::string_view NotificationName(AdNotification kind);
};

// The call lines both SDKs write, so tests and the console read the same words.
namespace adcall {
std::string Initialize(const std::string& adUnitId);
std::string RegisterAdUnits(AdFormat format, const std::vector<std::string>& adUnitIds);
std::string RequestBanner(const std::string& adUnitId, int position, int maxSize);
std::string ShowBanner(const std::string& adUnitId, bool show);
std::string DestroyBanner(const std::string& adUnitId);
std::string RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                const std::string& userDataKeywords);
std::string ShowInterstitial(const std::string& adUnitId);
std::string RequestRewardedVideo(const RewardedVideoRequest& request);
std::string ShowRewardedVideo(const std::string& adUnitId, const std::optional<std::string>& customData);
}  // namespace adcall

}  // namespace platform
