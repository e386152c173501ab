#pragma once
// All advertising goes through Mediation: one instance for the life of the
// process, on a scene object that survives scene loads, reached through
// Instance(). A later copy (a scene holding one opened again) destroys its
// whole object when it is created, and the first instance, with its settings,
// stays. Every operation works on all ad units of its format in list order
// and writes a line per unit to the debug log before the SDK call.
//
// The SDK is initialised and the banner settings copied when the instance is
// created, because its callers (the menus, the level controller) call it from
// their own creation and first-frame steps.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

// The SDK's numbering of banner anchors.
enum class BannerPosition { TopLeft = 0, TopCenter, TopRight, Centered, BottomLeft, BottomCenter, BottomRight };

// The SDK's numbering of the largest banner size accepted.
enum class BannerSize {
    Width300Height50 = 0,
    Width300Height250,
    Width320Height50,
    Width336Height280,
    Width468Height60,
    Width728Height90,
    Width970Height90,
    Width970Height250,
    ScreenWidthHeight50,
    ScreenWidthHeight90,
    ScreenWidthHeight250,
    ScreenWidthHeight280,
};

// The ad-unit identifiers of the build, one list per format.
struct AdUnits {
    std::vector<std::string> banner;
    std::vector<std::string> interstitial;
    std::vector<std::string> rewardedVideo;
};

class Mediation : public engine::Component {
public:
    // The live instance; null before the first scene that holds one, and after it is destroyed.
    static Mediation* Instance();
    // Instance(), or null with an error line naming the caller, who then goes on without ads.
    static Mediation* Require(const char* caller);

    bool hideAds = false;  // while set, ShowRewarded and ShowConsent do nothing
    BannerPosition nuvexBannerPosition = BannerPosition::TopCenter;
    BannerSize nuvexBannerSize = BannerSize::Width336Height280;

private:
    int position = static_cast<int>(BannerPosition::TopCenter);
    int size = static_cast<int>(BannerSize::Width336Height280);
    const std::vector<std::string> _bannerAdUnits{};
    const std::vector<std::string> _interstitialAdUnits{};
    const std::vector<std::string> _rewardedVideoAdUnits{};

public:
    Mediation() = default;
    explicit Mediation(AdUnits units);

    void Awake() override;
    void OnDestroy() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewarded();
    void ShowRewarded();
    void LoadConsent();
    void ShowConsent();
    void GrantConsent();
    void RevokeConsent();

    // Whether the SDK knows yet if the GDPR applies (it cannot until it is up).
    static bool GdprKnown();
    // The consent dialog was asked for and the player has not answered it:
    // the GDPR applies and the status is still unknown. No ad goes before it.
    bool ConsentPending() const;
    // Whether the loaded dialog was handed to the SDK to show.
    bool ConsentShown() const { return consentShown_; }

    int GetPosition() const { return position; }
    int GetSize() const { return size; }
    bool IsDuplicate() const { return duplicate_; }

private:
    void MakeSingleton();
    static bool IsAdUnitArrayNullOrEmpty(const std::vector<std::string>& list);

    bool duplicate_ = false;  // a later copy, already on its way out
    bool consentAsked_ = false;
    bool consentShown_ = false;
    int consentListener_ = 0;
};

// Mediation's operations by name ("Mediation.ShowBanner"), its reset with the process state.
void RegisterMediation();
