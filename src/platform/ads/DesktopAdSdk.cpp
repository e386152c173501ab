/*
 * Plays an ad network with timers and UI panels. A request stamps a due time on its Pending
 * record; the driver component on the panels' root calls Tick each frame, which turns due records
 * into loaded ones, tells the listeners through AdSdk::Deliver and runs the reward count-down. The
 * Show calls for full-screen ads and the consent dialog use up a loaded record and build a panel,
 * which ActAsUser or the end of the count-down removes. Banners differ: their load and their shown
 * flag may come in either order, and RefreshBanner brings the panel in line with both.
 */
#include "platform/ads/DesktopAdSdk.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Operations.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileStore.h"
#include "platform/text/Texts.h"

namespace platform {
namespace {

using engine::CanvasRect;
using engine::Color;
using engine::Engine;
using engine::SceneObject;

// Ticks the process's desktop SDK once a frame; lives on the panels' root.
class AdPanelsDriver : public engine::Component {
public:
    // The SDK is looked up each frame because it can be swapped. With another implementation in
    // use the cast gives null and nothing ticks.
    void Update() override {
        if (auto* sdk = dynamic_cast<DesktopAdSdk*>(&AdSdk::Get())) sdk->Tick();
    }
};

int64_t Now() { return Engine::RealTicks(); }
// Rounds to the nearest tick, so a fraction such as 0.25 s does not lose a tick to truncation.
int64_t Ticks(double seconds) { return static_cast<int64_t>(std::llround(seconds * Engine::TicksPerSecond)); }

void Emit(const std::string& detail) { engine::Events::Emit("ad", detail); }

SceneObject* Widget(const std::string& name, SceneObject* parent) { return Engine::CreateObject(name, parent); }

engine::Image* Backdrop(SceneObject* o, CanvasRect rect, Color color) {
    auto* image = o->AddComponent<engine::Image>();
    image->rect = rect;
    image->color = color;
    return image;
}

engine::Text* Caption(const std::string& name, SceneObject* parent, CanvasRect rect, std::string text, int fontSize) {
    auto* label = Widget(name, parent)->AddComponent<engine::Text>();
    label->rect = rect;
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

// Words by their text key (platform/text/Texts.h).
engine::Text* Words(const std::string& name, SceneObject* parent, CanvasRect rect, std::string key, int fontSize) {
    // Made with an empty text first, since Texts::Set needs the label to exist before it can
    // attach the key.
    engine::Text* label = Caption(name, parent, rect, {}, fontSize);
    platform::Texts::Set(*label, std::move(key));
    return label;
}

engine::Button* PanelButton(const std::string& name, SceneObject* parent, CanvasRect rect, const std::string& operation,
                            const std::string& caption, bool words = true) {
    SceneObject* o = Widget(name, parent);
    auto* button = o->AddComponent<engine::Button>();
    button->rect = rect;
    button->operation = operation;
    button->color = Color(0.9f, 0.9f, 0.9f, 1.0f);
    // With words set, caption is a text key such as "ad.accept"; without it, caption is shown as
    // it stands, as for the "X" of the close buttons.
    if (words) Words(name + "Text", o, rect, caption, 26);
    else Caption(name + "Text", o, rect, caption, 26);
    return button;
}

// An ad's panel lies over every dialog and takes the input until it goes; Enter presses `confirm`.
void AdLayer(SceneObject* panel, engine::Button* confirm) {
    auto* layer = panel->AddComponent<engine::ModalLayer>();
    layer->kind = engine::ModalLayer::Kind::Ad;
    layer->defaultButton = confirm;
}

constexpr CanvasRect kFull{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
constexpr CanvasRect kCloseRect{1180, 20, 80, 56};

}  // namespace

engine::CanvasRect DesktopAdSdk::BannerRect(int position, int maxSize) {
    // Indexed by maxSize. A width of -1 means the full canvas width.
    static constexpr float kSizes[][2] = {{300, 50},  {300, 250}, {320, 50}, {336, 280}, {468, 60},  {728, 90},
                                          {970, 90},  {970, 250}, {-1, 50},  {-1, 90},   {-1, 250},  {-1, 280}};
    constexpr int kSizeCount = static_cast<int>(std::size(kSizes));
    const int s = maxSize >= 0 && maxSize < kSizeCount ? maxSize : 2;
    const float w = kSizes[s][0] < 0 ? engine::kCanvasWidth : kSizes[s][0];
    const float h = kSizes[s][1];
    // Positions 0 to 2 run left to right along the top, 3 is the middle of the canvas, 4 to 6 run
    // along the bottom. Position 6 with size 4 (468 x 60) gives x = canvas width - 468 and y =
    // canvas height - 60.
    const int p = position >= 0 && position <= 6 ? position : 1;
    float x = (engine::kCanvasWidth - w) / 2, y = 0;
    if (p == 0 || p == 4) x = 0;
    if (p == 2 || p == 6) x = engine::kCanvasWidth - w;
    if (p == 3) y = (engine::kCanvasHeight - h) / 2;
    if (p >= 4) y = engine::kCanvasHeight - h;
    return {x, y, w, h};
}


// A repeated request moves the due time back to the full wait. The loaded flag is left alone, so
// an ad that has already arrived can still be shown while its successor loads.
void DesktopAdSdk::Start(Pending& p, double seconds) {
    Root();  // the driver that finishes the load
    p.readyAt = Now() + Ticks(seconds);
}

bool DesktopAdSdk::Due(Pending& p, int64_t now) {
    // The due tick itself counts as finished. Clearing readyAt below is what makes the next call
    // return false.
    if (!p.readyAt || now < *p.readyAt) return false;
    p.readyAt.reset();
    p.loaded = true;
    return true;
}

// Made when first needed and again if the reference no longer finds it. Without this object no
// driver runs, and neither loads nor the initialisation would finish.
SceneObject* DesktopAdSdk::Root() {
    if (SceneObject* r = root_.Get()) return r;
    SceneObject* r = Engine::CreateObject("AdPanels");
    r->AddComponent<AdPanelsDriver>();
    Engine::KeepAcrossScenes(r);
    root_ = r;
    return r;
}

void DesktopAdSdk::Initialize(const std::string& adUnitId) {
    Emit(adcall::Initialize(adUnitId));
    // A second call, during the wait or after it, is told as an event but does not start the wait
    // again.
    if (initialized_ || initDoneAt_) return;
    Root();
    initDoneAt_ = Now() + Ticks(settings_.initSeconds);
}

void DesktopAdSdk::RegisterAdUnits(AdFormat format, const std::vector<std::string>& adUnitIds) {
    Emit(adcall::RegisterAdUnits(format, adUnitIds));
}

void DesktopAdSdk::RequestBanner(const std::string& adUnitId, int position, int maxSize) {
    Emit(adcall::RequestBanner(adUnitId, position, maxSize));
    // Creates the record for a new unit. For a known one the shown flag is kept, so a refreshed
    // banner needs no second ShowBanner; the new position and size reach the panel at its next
    // refresh.
    Banner& b = banners_[adUnitId];
    b.position = position;
    b.maxSize = maxSize;
    // A banner already on screen stays there until the fresh one arrives.
    Start(b.load, settings_.loadSeconds);
}

void DesktopAdSdk::ShowBanner(const std::string& adUnitId, bool show) {
    Emit(adcall::ShowBanner(adUnitId, show));
    // A unit that was not requested yet gets a record too, so the wish to show it is remembered
    // and takes effect when its load finishes.
    Banner& b = banners_[adUnitId];
    b.shown = show;
    RefreshBanner(adUnitId, b);
}

void DesktopAdSdk::DestroyBanner(const std::string& adUnitId) {
    Emit(adcall::DestroyBanner(adUnitId));
    auto it = banners_.find(adUnitId);
    if (it == banners_.end()) return;
    if (SceneObject* panel = it->second.panel.Get()) Engine::Destroy(panel);
    // Takes a load in progress with it: no "loaded Banner" event follows for this unit unless it
    // is requested again.
    banners_.erase(it);
}

void DesktopAdSdk::RefreshBanner(const std::string& adUnitId, Banner& b) {
    const bool visible = b.shown && b.load.loaded;
    SceneObject* panel = b.panel.Get();
    if (!panel && visible) {
        panel = Widget("AdBanner", Root());
        // Starts inactive so that the comparison at the end sees a change and tells the first
        // showing as "shown".
        panel->SetActive(false);
        Backdrop(panel, {}, Color(0.95f, 0.8f, 0.2f, 1.0f));
        platform::Texts::Set(*Caption("AdBannerText", panel, {}, {}, 24), "ad.banner", {{"unit", adUnitId.substr(0, 8)}});
        b.panel = panel;
    }
    // A banner that has no panel and should not be visible needs nothing built or hidden.
    if (!panel) return;
    const CanvasRect rect = BannerRect(b.position, b.maxSize);
    panel->GetComponent<engine::Image>()->rect = rect;
    if (auto* text = panel->GetComponentInChildren<engine::Text>(true)) text->rect = rect;
    // Events mark changes only: a second ShowBanner with true on a visible banner updates the
    // rectangles but tells no second "shown".
    if (panel->ownActive() != visible) {
        panel->SetActive(visible);
        Emit(std::string(visible ? "shown" : "hidden") + " Banner " + adUnitId);
    }
}

void DesktopAdSdk::RequestInterstitial(const std::string& adUnitId, const std::string& keywords,
                                       const std::string& userDataKeywords) {
    Emit(adcall::RequestInterstitial(adUnitId, keywords, userDataKeywords));
    Start(interstitials_[adUnitId], settings_.loadSeconds);
}

void DesktopAdSdk::ShowInterstitial(const std::string& adUnitId) {
    Emit(adcall::ShowInterstitial(adUnitId));
    Pending& p = interstitials_[adUnitId];
    // Not loaded yet, or another full-screen ad is up: a real network shows nothing either.
    if (!p.loaded || interstitialPanel_ || rewardedPanel_) return Emit("not-ready Interstitial " + adUnitId);
    // One load pays for one showing; the next needs a new request.
    p.loaded = false;
    SceneObject* panel = Widget("AdInterstitial", Root());
    Backdrop(panel, kFull, Color(0.1f, 0.1f, 0.3f, 0.97f));
    Words("AdInterstitialText", panel, {340, 300, 600, 80}, "ad.interstitial", 48);
    // The close button is also the layer's default, so Enter closes an interstitial.
    AdLayer(panel, PanelButton("AdCloseButton", panel, kCloseRect, "AdSdk.Close", "X", false));
    interstitialPanel_ = panel;
    interstitialUnit_ = adUnitId;
    Emit("shown Interstitial " + adUnitId);
}

void DesktopAdSdk::RequestRewardedVideo(const RewardedVideoRequest& request) {
    Emit(adcall::RequestRewardedVideo(request));
    Start(rewarded_[request.adUnitId], settings_.loadSeconds);
}

void DesktopAdSdk::ShowRewardedVideo(const std::string& adUnitId, const std::optional<std::string>& customData) {
    Emit(adcall::ShowRewardedVideo(adUnitId, customData));
    Pending& p = rewarded_[adUnitId];
    // The same rule as for interstitials: loaded, and no full-screen ad up. A refusal leaves the
    // loaded flag as it was, so the call can be repeated later.
    if (!p.loaded || interstitialPanel_ || rewardedPanel_) return Emit("not-ready RewardedVideo " + adUnitId);
    p.loaded = false;
    SceneObject* panel = Widget("AdRewardedVideo", Root());
    Backdrop(panel, kFull, Color(0.1f, 0.3f, 0.1f, 0.97f));
    // Left empty here; Tick writes the remaining seconds into it.
    rewardedCountdown_ = Caption("AdCountdown", panel, {340, 300, 600, 80}, "", 48);
    PanelButton("AdCloseButton", panel, kCloseRect, "AdSdk.Close", "X", false);
    AdLayer(panel, nullptr);  // no reward is let go by a stray Enter
    rewardedPanel_ = panel;
    rewardedUnit_ = adUnitId;
    // Must be set before the Tick below: with the initial 0, or the time of an earlier video, the
    // count-down would look finished and the reward would be paid at once.
    rewardAt_ = Now() + Ticks(settings_.rewardedSeconds);
    Emit("shown RewardedVideo " + adUnitId);
    Tick();  // the count-down reads right from the first frame
}

GdprApplies DesktopAdSdk::IsGdprApplicable() {
    // Comes before the forced flag, so even after ForceGdprApplicable the answer stays Unknown
    // until the initialisation is done.
    if (!initialized_) return GdprApplies::Unknown;
    return forced_ || settings_.gdprApplies ? GdprApplies::Yes : GdprApplies::No;
}

void DesktopAdSdk::LoadConsentDialog() {
    Emit("LoadConsentDialog");
    Start(consentDialog_, settings_.loadSeconds);
}

void DesktopAdSdk::ShowConsentDialog() {
    Emit("ShowConsentDialog");
    // Looks only at its own load and panel; an interstitial or rewarded video on screen does not
    // hold the dialog back.
    if (!consentDialog_.loaded || consentPanel_) return Emit("not-ready ConsentDialog");
    consentDialog_.loaded = false;
    // The screen behind is dimmed and the box is solid: what it asks is all there is to read.
    SceneObject* panel = Widget("AdConsentDialog", Root());
    Backdrop(panel, kFull, Color(0.0f, 0.0f, 0.0f, 0.6f));
    Backdrop(Widget("AdConsentBox", panel), {290, 160, 700, 400}, Color(0.15f, 0.15f, 0.15f, 1.0f));
    Words("AdConsentText", panel, {320, 200, 640, 160}, "ad.consent", 28);
    AdLayer(panel, PanelButton("AdConsentAccept", panel, {360, 440, 240, 64}, "AdSdk.Accept", "ad.accept"));
    PanelButton("AdConsentDecline", panel, {680, 440, 240, 64}, "AdSdk.Decline", "ad.decline");
    consentPanel_ = panel;
    Emit("shown ConsentDialog");
}

void DesktopAdSdk::ForceGdprApplicable() {
    Emit("ForceGdprApplicable");
    // Outweighs the gdprApplies setting for the rest of this SDK object's life, as nothing sets it
    // back.
    forced_ = true;
}

void DesktopAdSdk::GrantConsent() {
    Emit("GrantConsent");
    SetConsent(ConsentStatus::Granted);
}

void DesktopAdSdk::RevokeConsent() {
    Emit("RevokeConsent");
    SetConsent(ConsentStatus::Denied);
}

ConsentStatus DesktopAdSdk::CurrentConsentStatus() {
    // The file is read on first demand rather than in the constructor, so creating the SDK touches
    // no storage.
    ReadStoredConsent();
    return consent_;
}

namespace {
constexpr const char* kConsentFile = "ad-consent.txt";
constexpr const char* kGranted = "granted\n";
constexpr const char* kDenied = "denied\n";
}  // namespace

void DesktopAdSdk::ReadStoredConsent() {
    if (consentRead_) return;
    // Set before the attempt, so a failed read is not repeated and its warning appears at most
    // once per SDK object.
    consentRead_ = true;
    if (!DataFolder::Usable()) return;
    const std::string path = DataFolder::Join(kConsentFile);
    const ReadResult read = ReadWholeFile(path, 64);
    if (read.status == ReadStatus::Missing) return;
    // The whole text must match, line end included: "granted" without it counts as an unknown
    // answer, and the consent stays Unknown.
    if (read.status == ReadStatus::Ok && read.text == kGranted) consent_ = ConsentStatus::Granted;
    else if (read.status == ReadStatus::Ok && read.text == kDenied) consent_ = ConsentStatus::Denied;
    else
        engine::Debug::LogWarning(std::string(kConsentFile) + " not understood, the consent is asked again: " +
                                  (read.status == ReadStatus::Ok ? std::string("unknown answer") : read.reason));
}

void DesktopAdSdk::SetConsent(ConsentStatus status) {
    ReadStoredConsent();  // a stored answer read later must not undo this one
    // Memory comes first: if the folder is unusable or the write fails, the answer still holds for
    // this run and only the next start has to ask again.
    consent_ = status;
    if (!DataFolder::Usable()) return;
    const FileResult written =
        WriteFileAtomic(DataFolder::Join(kConsentFile), status == ConsentStatus::Granted ? kGranted : kDenied);
    if (!written) engine::Debug::LogWarning(std::string(kConsentFile) + " not written: " + written.reason);
}

bool DesktopAdSdk::ActAsUser(AdUserAction action) {
    // Close works on full-screen ads and never on the consent dialog, which takes Accept or
    // Decline. The order of the two checks is no matter, because either ad refuses to show while
    // the other is up.
    if (action == AdUserAction::Close) {
        if (SceneObject* panel = rewardedPanel_.Get()) {
            Engine::Destroy(panel);
            // With the reference empty, Tick skips the count-down, and this is why a video closed
            // early pays no reward.
            rewardedPanel_ = nullptr;
            Emit("closed RewardedVideo " + rewardedUnit_);
            return true;
        }
        if (SceneObject* panel = interstitialPanel_.Get()) {
            Engine::Destroy(panel);
            interstitialPanel_ = nullptr;
            Emit("closed Interstitial " + interstitialUnit_);
            return true;
        }
        return false;
    }
    SceneObject* panel = consentPanel_.Get();
    if (!panel) return false;
    Engine::Destroy(panel);
    consentPanel_ = nullptr;
    // Stored the same way as GrantConsent and RevokeConsent do it, but without their call lines,
    // since this is the user's doing and not a call by the game.
    SetConsent(action == AdUserAction::Accept ? ConsentStatus::Granted : ConsentStatus::Denied);
    Emit(action == AdUserAction::Accept ? "consent granted" : "consent denied");
    return true;
}

// Time is read once, so all loads in this pass are judged against the same tick. Initialisation is
// settled first: a listener told of a load in the same pass already gets a definite answer from
// IsGdprApplicable if both fell due together.
void DesktopAdSdk::Tick() {
    const int64_t now = Now();
    if (initDoneAt_ && now >= *initDoneAt_) {
        initDoneAt_.reset();
        initialized_ = true;
        Emit("initialized");
    }
    for (auto& [unit, b] : banners_) {
        if (!Due(b.load, now)) continue;
        Emit("loaded Banner " + unit);
        // Shows the banner if ShowBanner came before the load, or moves one already on screen to
        // its newly requested place.
        RefreshBanner(unit, b);
    }
    for (auto& [unit, p] : interstitials_)
        if (Due(p, now)) Emit("loaded Interstitial " + unit);
    // Listeners may request again while they hear of a load: collect first.
    std::vector<std::string> loadedRewarded;
    for (auto& [unit, p] : rewarded_)
        if (Due(p, now)) loadedRewarded.push_back(unit);
    // The notification names no unit, so two videos that finish in one frame cause two deliveries,
    // told apart only by the event lines.
    for (const std::string& unit : loadedRewarded) {
        Emit("loaded RewardedVideo " + unit);
        AdSdk::Deliver(AdNotification::RewardedVideoLoaded);
    }
    // Due has set loaded by the time the listeners hear of it, so one of them may call
    // ShowConsentDialog straight away.
    if (Due(consentDialog_, now)) {
        Emit("loaded ConsentDialog");
        AdSdk::Deliver(AdNotification::ConsentDialogLoaded);
    }
    if (SceneObject* panel = rewardedPanel_.Get()) {
        const int64_t left = rewardAt_ - now;
        if (left > 0) {
            // Rounds up to whole seconds: 4.2 s left reads 5, exactly 4 s reads 4, and the last
            // tick still reads 1, so the panel does not show 0 before it goes.
            const auto seconds = (left + Engine::TicksPerSecond - 1) / Engine::TicksPerSecond;
            if (engine::Text* t = rewardedCountdown_.Get())
                platform::Texts::Set(*t, "ad.rewardIn", {{"seconds", std::to_string(seconds)}});
        } else {
            Engine::Destroy(panel);
            // Cleared before the delivery, so a listener can show another loaded ad at once, and
            // the Tick inside ShowRewardedVideo can not pay this reward a second time.
            rewardedPanel_ = nullptr;
            Emit("rewarded RewardedVideo " + rewardedUnit_);
            AdSdk::Deliver(AdNotification::RewardedVideoReward);
        }
    }
}

void RegisterAdSdkOperations() {
    using engine::OpResult;
    // Builds the handler for one action. The action is captured by value because the handler
    // outlives this call, and the SDK is looked up at each press, so the binding stays good after
    // the SDK is replaced.
    auto act = [](AdUserAction action) {
        return std::function<OpResult()>([action] {
            return AdSdk::Get().ActAsUser(action) ? OpResult::Ok() : OpResult::Fail("no ad or dialog takes that now");
        });
    };
    // These names must match the operation strings given to PanelButton, which are the link from a
    // button to its handler.
    engine::Operations::BindStatic<OpResult>("AdSdk.Close", act(AdUserAction::Close));
    engine::Operations::BindStatic<OpResult>("AdSdk.Accept", act(AdUserAction::Accept));
    engine::Operations::BindStatic<OpResult>("AdSdk.Decline", act(AdUserAction::Decline));
}

}  // namespace platform
