/*
 * Most calls that drive the SDK become one string appended to `calls`, so the order of the strings
 * is the order in which the code under test made them. Calls with arguments are formatted by the
 * adcall helpers, the consent actions by a plain literal. The two consent queries leave no line,
 * and the consent actions change no field, so the test itself sets `gdpr` and `consent`.
 */
#include "platform/ads/RecordingAdSdk.h"

namespace platform {

void RecordingAdSdk::Initialize(const std::string& adUnitId) { calls.push_back(adcall::Initialize(adUnitId)); }
void RecordingAdSdk::RegisterAdUnits(AdFormat format, const std::vector<std::string>& adUnitIds) {
    calls.push_back(adcall::RegisterAdUnits(format, adUnitIds));
}
void RecordingAdSdk::RequestBanner(const std::string& adUnitId, int position, int maxSize) {
    calls.push_back(adcall::RequestBanner(adUnitId, position, maxSize));
}
void RecordingAdSdk::ShowBanner(const std::string& adUnitId, bool show) {
    calls.push_back(adcall::ShowBanner(adUnitId, show));
}
void RecordingAdSdk::DestroyBanner(const std::string& adUnitId) { calls.push_back(adcall::DestroyBanner(adUnitId)); }
void RecordingAdSdk::RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                         const std::string& userDataKeywords) {
    calls.push_back(adcall::RequestInterstitial(adUnitId, keywords, userDataKeywords));
}
void RecordingAdSdk::ShowInterstitial(const std::string& adUnitId) {
    calls.push_back(adcall::ShowInterstitial(adUnitId));
}
void RecordingAdSdk::RequestRewardedVideo(const RewardedVideoRequest& request) {
    calls.push_back(adcall::RequestRewardedVideo(request));
}
void RecordingAdSdk::ShowRewardedVideo(const std::string& adUnitId, const std::optional<std::string>& customData) {
    calls.push_back(adcall::ShowRewardedVideo(adUnitId, customData));
}
// Leaves no line in `calls`, so asking again does not disturb an expected call list.
GdprApplies RecordingAdSdk::IsGdprApplicable() { return gdpr; }
ConsentStatus RecordingAdSdk::CurrentConsentStatus() { return consent; }
void RecordingAdSdk::LoadConsentDialog() { calls.push_back("LoadConsentDialog"); }
void RecordingAdSdk::ShowConsentDialog() { calls.push_back("ShowConsentDialog"); }
void RecordingAdSdk::ForceGdprApplicable() { calls.push_back("ForceGdprApplicable"); }
// `consent` keeps its value: CurrentConsentStatus answers as before until the test changes the
// field.
void RecordingAdSdk::GrantConsent() { calls.push_back("GrantConsent"); }
void RecordingAdSdk::RevokeConsent() { calls.push_back("RevokeConsent"); }
// Returns false for every action and records nothing.
bool RecordingAdSdk::ActAsUser(AdUserAction) { return false; }

}  // namespace platform
