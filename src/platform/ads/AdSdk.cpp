/*
 * Holds the SDK in use and the listeners for its notifications, and builds the text lines that
 * describe SDK calls. Game code reaches the SDK through Get and subscribes here, not on the SDK,
 * so listeners outlive a swap made with Use and go only with Unsubscribe or the reset. The adcall
 * functions turn arguments into words and leave the joining to CallLine.
 */
#include "platform/ads/AdSdk.h"

#include <charconv>

#include "platform/ads/DesktopAdSdk.h"
#include "platform/engine/ListenerList.h"

namespace platform {
namespace {

struct State {
    std::unique_ptr<IAdSdk> sdk = std::make_unique<DesktopAdSdk>();
    engine::ListenerList<std::function<void(AdNotification)>> listeners;
};

// Built on the first call, so code that runs during static initialisation can already use it.
State& S() {
    static State s;
    return s;
}

}  // namespace

void AdSdk::ResetForNewProcess() {
    S().listeners.Clear();
    S().sdk = std::make_unique<DesktopAdSdk>();
}

// The reference holds only until Use or ResetForNewProcess replaces the SDK, so fetch it anew for
// each use.
IAdSdk& AdSdk::Get() { return *S().sdk; }

void AdSdk::Use(std::unique_ptr<IAdSdk> sdk) {
    if (sdk) S().sdk = std::move(sdk);
}

int AdSdk::Subscribe(AdNotification kind, std::function<void()> listener) {
    // The list calls every listener for every kind, so the wrapper carries the wanted kind and
    // filters. The returned id is what Unsubscribe needs.
    return S().listeners.Add([kind, fn = std::move(listener)](AdNotification delivered) {
        if (delivered == kind) fn();
    });
}

void AdSdk::Unsubscribe(int id) { S().listeners.Remove(id); }

void AdSdk::Deliver(AdNotification kind) { S().listeners.Call(kind); }

std::string AdSdk::CallLine(std::string_view operation, const std::vector<std::string>& parts) {
    std::string line(operation);
    for (const std::string& p : parts) line += " " + p;
    return line;
}

// Puts a backslash before quotes and backslashes, so the closing quote can be told from one in the
// text: a"b becomes "a\"b", and an empty text becomes "".
std::string AdSdk::Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string AdSdk::Number(double value) {
    // The shortest form of a double takes at most 24 characters, so 32 are enough. to_chars writes
    // no terminating zero, hence the string is cut at result.ptr: 0.5 gives "0.5".
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string_view AdSdk::FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "Banner";
        case AdFormat::Interstitial: return "Interstitial";
        case AdFormat::RewardedVideo: return "RewardedVideo";
    }
    // Reached only by a value outside the enumeration, such as a cast integer.
    return "?";
}

std::string_view AdSdk::NotificationName(AdNotification kind) {
    switch (kind) {
        case AdNotification::RewardedVideoLoaded: return "RewardedVideoLoaded";
        case AdNotification::RewardedVideoReward: return "RewardedVideoReward";
        case AdNotification::ConsentDialogLoaded: return "ConsentDialogLoaded";
    }
    return "?";
}

namespace {
// Keeps absent and empty apart: no value gives none without quotes, an empty text gives "".
std::string OrNone(const std::optional<std::string>& text) { return text ? AdSdk::Quoted(*text) : "none"; }
}  // namespace

namespace adcall {
std::string Initialize(const std::string& adUnitId) { return AdSdk::CallLine("Initialize", {adUnitId}); }
std::string RegisterAdUnits(AdFormat format, const std::vector<std::string>& adUnitIds) {
    std::vector<std::string> parts = adUnitIds;
    return AdSdk::CallLine("Register" + std::string(AdSdk::FormatName(format)) + "Units", parts);
}
std::string RequestBanner(const std::string& adUnitId, int position, int maxSize) {
    return AdSdk::CallLine("RequestBanner", {adUnitId, std::to_string(position), std::to_string(maxSize)});
}
std::string ShowBanner(const std::string& adUnitId, bool show) {
    return AdSdk::CallLine("ShowBanner", {adUnitId, show ? "true" : "false"});
}
std::string DestroyBanner(const std::string& adUnitId) { return AdSdk::CallLine("DestroyBanner", {adUnitId}); }
std::string RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                const std::string& userDataKeywords) {
    return AdSdk::CallLine("RequestInterstitial",
                           {adUnitId, AdSdk::Quoted(keywords), AdSdk::Quoted(userDataKeywords)});
}
std::string ShowInterstitial(const std::string& adUnitId) { return AdSdk::CallLine("ShowInterstitial", {adUnitId}); }
std::string RequestRewardedVideo(const RewardedVideoRequest& r) {
    return AdSdk::CallLine("RequestRewardedVideo",
                           {r.adUnitId, OrNone(r.mediationSettings), AdSdk::Quoted(r.keywords),
                            OrNone(r.userDataKeywords), AdSdk::Number(r.latitude), AdSdk::Number(r.longitude),
                            AdSdk::Quoted(r.customerId)});
}
std::string ShowRewardedVideo(const std::string& adUnitId, const std::optional<std::string>& customData) {
    return AdSdk::CallLine("ShowRewardedVideo", {adUnitId, OrNone(customData)});
}
}  // namespace adcall

}  // namespace platform
