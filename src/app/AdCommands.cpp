/*
 * Lets console input stand in for the user of an ad or consent dialog. One handler checks the
 * words itself, then either changes the desktop SDK's GDPR setting or passes a user action to the
 * SDK in use.
 */
#include "app/AdCommands.h"

#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/ads/AdSdk.h"
#include "platform/ads/DesktopAdSdk.h"

namespace app {

namespace {

constexpr const char* kUsage = "usage: ad close|accept|decline|gdpr yes|no";

void AdCommand(Console& console, const std::vector<std::string>& args) {
    if (args.empty()) return console.Refuse(kUsage);
    const std::string& verb = args[0];
    if (verb == "gdpr") {
        if (args.size() != 2 || (args[1] != "yes" && args[1] != "no")) return console.Refuse(kUsage);
        // SetGdprApplies is reached through the desktop class, so the cast yields null and the
        // command is refused with another SDK.
        auto* desktop = dynamic_cast<platform::DesktopAdSdk*>(&platform::AdSdk::Get());
        if (!desktop) return console.Refuse("the ad SDK in use has no GDPR setting");
        desktop->SetGdprApplies(args[1] == "yes");
        return;
    }
    if (args.size() != 1) return console.Refuse(kUsage);
    platform::AdUserAction action;
    if (verb == "close") action = platform::AdUserAction::Close;
    else if (verb == "accept") action = platform::AdUserAction::Accept;
    else if (verb == "decline") action = platform::AdUserAction::Decline;
    else return console.Refuse(kUsage);
    // A false result means that nothing showing took the action.
    if (!platform::AdSdk::Get().ActAsUser(action)) console.Refuse("no ad or dialog showing takes " + verb);
}

}  // namespace

void RegisterAdCommands() {
    // At least one word, because close takes one and gdpr two; AdCommand checks the exact number.
    Console::AddCommand({"ad", {ArgShape::Kind::AtLeast, 1}, "ad close|accept|decline|gdpr yes|no",
                         "act as the user on the ad or consent dialog showing; set whether the GDPR applies",
                         AdCommand});
}

}  // namespace app
