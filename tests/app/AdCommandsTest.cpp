// The ad layer through the console: every SDK call as an `event ad` line in
// order, and `ad close|accept|decline` acting as the user.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/AdUnits.h"
#include "support/ConsoleTranscript.h"
#include "support/TempFolder.h"

namespace {

// Every run opens the GamePlay scene, which holds the ad layer.
struct AdConsole : testsupport::Transcript {
    explicit AdConsole(const std::string& dataDir) : Transcript(dataDir, "GamePlay", 5) {}
};

// The 9 characters cut off are the prefix `event ad `, so `event ad LoadConsentDialog` becomes
// `LoadConsentDialog`. The order of the lines is kept.
std::vector<std::string> AdLines(const std::vector<std::string>& lines) {
    std::vector<std::string> ad;
    for (const auto& l : lines)
        if (l.rfind("event ad ", 0) == 0) ad.push_back(l.substr(9));
    return ad;
}

// Compares whole lines, so an ad unit identifier has to match to its last character.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

TEST(AdConsole, OpeningGamePlayInitialisesTheAdLayerOnceAndTheSecondOpeningKeepsIt) {
    testsupport::TempFolder dir;
    AdConsole run(dir.Path().string());
    // The identifiers come from the game's own content, so changing an ad unit there needs no
    // change in these tests.
    const AdUnits units = content::GameAdUnits();
    const std::string B = units.banner[0], I = units.interstitial[0], R = units.rewardedVideo[0];
    std::vector<std::string> ad = AdLines(run.All());
    // Checked first because the next step takes ad.begin() + 4, which would run past the end of a
    // shorter list. Lines after the fourth are left open.
    ASSERT_GE(ad.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(ad.begin(), ad.begin() + 4),
              (std::vector<std::string>{"Initialize " + B, "RegisterBannerUnits " + B, "RegisterInterstitialUnits " + I,
                                        "RegisterRewardedVideoUnits " + R}));
    // Each identifier is 32 lower-case hexadecimal digits.
    for (const std::string& id : {B, I, R}) {
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    }

    const auto again = run.Do({"load GamePlay", "frames 30"});
    // Only the Initialize line is ruled out; the reopened scene may still print other ad lines,
    // such as new requests.
    EXPECT_FALSE(Has(AdLines(again), "Initialize " + B)) << "a second Mediation initialised the SDK again";
}

TEST(AdConsole, AdCommandsActOnWhatIsShowingAndRefuseOtherwise) {
    testsupport::TempFolder dir;
    AdConsole run(dir.Path().string());
    // Nothing has been requested yet, so there is no ad or dialog for the command to act on and
    // the refusal is the only line.
    EXPECT_EQ(run.Do({"ad close"}), (std::vector<std::string>{"! no ad or dialog showing takes close"}));
    EXPECT_EQ(run.Do({"ad accept"}), (std::vector<std::string>{"! no ad or dialog showing takes accept"}));
    EXPECT_EQ(run.Do({"ad"}), (std::vector<std::string>{"! usage: ad close|accept|decline|gdpr yes|no"}));
    EXPECT_EQ(run.Do({"ad gdpr maybe"}), (std::vector<std::string>{"! usage: ad close|accept|decline|gdpr yes|no"}));

    // An interstitial requested and shown through the ad layer's own operations, then closed by the user.
    auto lines = run.Do({"call Mediation.RequestInterstitial", "wait 1", "call Mediation.ShowInterstitial",
                         "active AdInterstitial", "ad close", "frames 1", "active AdInterstitial"});
    // The script waits a second between request and show so that the ad can load, and runs a frame
    // after `ad close` before asking for the panel again.
    const std::string I = content::GameAdUnits().interstitial[0];
    EXPECT_TRUE(Has(lines, "event ad ShowInterstitial " + I));
    EXPECT_TRUE(Has(lines, "event ad shown Interstitial " + I));
    EXPECT_TRUE(Has(lines, "event ad closed Interstitial " + I));
    // The first `active AdInterstitial`, sent while the ad is up, answers `= true`. The search
    // accepts such a line anywhere in the output.
    auto firstAnswer = std::find(lines.begin(), lines.end(), "= true");
    EXPECT_NE(firstAnswer, lines.end());
    // The second `active` is the last command, so its answer is the last line.
    EXPECT_EQ(lines.back(), "! no object AdInterstitial") << "the closed panel is gone";
}

TEST(AdConsole, ConsentLoadedWhileTheGdprAppliesIsShownAndDeclineIsRemembered) {
    testsupport::TempFolder dir;
    AdConsole run(dir.Path().string());
    // The dialog is loaded twice with a decline between, and each load gets a second to finish
    // before the next command relies on it.
    auto lines = run.Do({"wait 1", "call Mediation.LoadConsent", "wait 1", "active AdConsentDialog", "ad decline",
                         "frames 1", "active AdConsentDialog", "call Mediation.LoadConsent", "wait 1"});
    EXPECT_TRUE(Has(lines, "event ad LoadConsentDialog"));
    EXPECT_TRUE(Has(lines, "event ad shown ConsentDialog"));
    EXPECT_TRUE(Has(lines, "event ad consent denied"));
    // Denied consent is asked again when the dialog next loads.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "event ad shown ConsentDialog"), 2);

    // Starts on the same folder, with whatever the first run stored there. `ad gdpr no` comes
    // first, so it already holds when LoadConsent is called.
    AdConsole noGdpr(dir.Path().string());
    lines = noGdpr.Do({"ad gdpr no", "wait 1", "call Mediation.LoadConsent", "wait 1"});
    EXPECT_FALSE(Has(lines, "event ad LoadConsentDialog")) << "the GDPR does not apply to this user";
}
