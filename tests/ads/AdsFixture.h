#pragma once
// A recording ad SDK behind the ad layer, and small scenes that hold Mediation
// with one ad unit per format (or none), built by a test in a few lines.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/Mediation.h"
#include "ads/RegisterAds.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/RecordingAdSdk.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"

namespace adstest {

inline const std::string kBanner = "0123456789abcdef0123456789abcdef";
inline const std::string kInterstitial = "fedcba9876543210fedcba9876543210";
inline const std::string kRewarded = "00112233445566778899aabbccddeeff";

inline AdUnits OneEach() { return {{kBanner}, {kInterstitial}, {kRewarded}}; }

class AdsTest : public ::testing::Test {
protected:
    platform::RecordingAdSdk* sdk = nullptr;
    engine::LogCapture log;

    void SetUp() override {
        RegisterAds();
        UseRecording();
    }
    // As a new run of the game: for a table of cases in one test.
    void Fresh() {
        engine::ProcessState::ResetAll();
        UseRecording();
        log.Clear();
    }
    void UseRecording() {
        auto recording = std::make_unique<platform::RecordingAdSdk>();
        sdk = recording.get();
        platform::AdSdk::Use(std::move(recording));
    }

    // Registers and opens a scene; `build` runs inside it after the Mediation object.
    Mediation* Open(const std::string& scene, AdUnits units, std::function<void(Mediation&)> configure = {},
                    std::function<void()> build = {}) {
        engine::Engine::RegisterScene(scene, [units, configure, build] {
            auto* m = engine::Engine::CreateObject("Mediation")->AddComponent<Mediation>(units);
            if (configure) configure(*m);
            if (build) build();
        });
        engine::Engine::LoadScene(scene);
        return Mediation::Instance();
    }

    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& l : log.Lines())
            if (l.level == engine::LogLevel::Info) lines.push_back(l.text);
        return lines;
    }
    void ClearRecords() {
        sdk->calls.clear();
        log.Clear();
    }
};

}  // namespace adstest
