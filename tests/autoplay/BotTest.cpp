// The bot and the ad layer's panels, which come over any screen: it accepts
// the consent dialog and closes an interstitial, by tapping what it sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autoplay/Bot.h"
#include "autoplay/ScreenView.h"
#include "platform/ads/AdSdk.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

namespace {

struct BotRun {
    std::vector<std::string> said;
    autoplay::Bot bot{autoplay::Bot::Options{}, 9, [this](const std::string& line) { said.push_back(line); }};
    void Play(float seconds) {
        const auto dt = static_cast<float>(engine::Engine::FixedStep());
        for (int f = 0; f < static_cast<int>(seconds / dt); ++f) {
            bot.BeforeFrame(platform::Input::Edit(), dt);
            engine::Engine::RunFrames(1);
        }
    }
    bool Sees(const std::string& text) {
        autoplay::Screen screen;
        autoplay::ScreenView::Look(screen, [](const engine::Shape&) { return false; });
        return screen.Shows(text);
    }
};

TEST(Bot, AcceptsTheAdConsentAndClosesAnInterstitialWhereverTheyAppear) {
    platform::IAdSdk& ads = platform::AdSdk::Get();
    BotRun run;
    ads.LoadConsentDialog();
    run.Play(1);
    ads.ShowConsentDialog();
    engine::Engine::RunFrames(1);
    ASSERT_TRUE(run.Sees("ACCEPT")) << "the dialog is up";
    run.Play(3);
    EXPECT_EQ(ads.CurrentConsentStatus(), platform::ConsentStatus::Granted);
    EXPECT_FALSE(run.Sees("ACCEPT"));

    ads.RequestInterstitial("unit", "", "");
    run.Play(1);
    ads.ShowInterstitial("unit");
    engine::Engine::RunFrames(1);
    ASSERT_TRUE(run.Sees("ADVERTISEMENT"));
    run.Play(3);
    EXPECT_FALSE(run.Sees("ADVERTISEMENT")) << "closed by its X";
    EXPECT_EQ(run.said, (std::vector<std::string>{"autoplay tap ACCEPT", "autoplay tap X"}));
}

}  // namespace
