// The bot on its own: the ad layer's panels, which come over any screen (it
// accepts the consent dialog and closes an interstitial by tapping what it
// sees), and a lost level tried again.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "autoplay/Bot.h"
#include "autoplay/ScreenView.h"
#include "platform/ads/AdSdk.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "support/TempFolder.h"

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
        autoplay::ScreenView::Look(screen, {});  // widgets only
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

namespace {

// The game through the console, with the bot at the controls and the test able to step in.
struct BotGame {
    std::ostringstream out;
    std::unique_ptr<app::Console> console;
    BotRun run;
    explicit BotGame(const std::string& dataDir) {
        app::ConsoleOptions options;
        options.dataDir = dataDir;
        options.seed = 4;
        console = std::make_unique<app::Console>(options, out);
    }
    // Plays until the bot has said `line` (true) or `seconds` have passed (false).
    bool PlayUntil(const std::string& line, float seconds) {
        const auto dt = static_cast<float>(engine::Engine::FixedStep());
        for (int f = 0; f < static_cast<int>(seconds / dt) && !run.bot.finished(); ++f) {
            run.bot.BeforeFrame(platform::Input::Edit(), dt);
            console->RunFrames(1);
            if (!run.said.empty() && run.said.back() == line) return true;
        }
        return false;
    }
};

TEST(Bot, RetriesALostLevelAndWinsItTheSecondTime) {
    testsupport::TempFolder dir;
    BotGame game(dir.Path().string());
    ASSERT_TRUE(game.PlayUntil("autoplay level 1 try 1", 120));
    game.console->Execute("call PlayerController.ApplyDamage 1000");  // the fall the bot cannot prevent
    ASSERT_TRUE(game.PlayUntil("autoplay level 1 lost", 30));
    ASSERT_TRUE(game.PlayUntil("autoplay tap RETRY", 30));
    ASSERT_TRUE(game.PlayUntil("autoplay level 1 try 2", 30));
    ASSERT_TRUE(game.PlayUntil("autoplay end: every level asked for was won", 120));
    const auto& rows = game.run.bot.board().rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(rows[0].won);
    EXPECT_TRUE(rows[1].won);
    EXPECT_EQ(rows[1].level, 1);
    EXPECT_TRUE(game.run.bot.allWon());
}

}  // namespace
