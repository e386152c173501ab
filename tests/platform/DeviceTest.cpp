// Opening links and quitting, as the desktop does them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Events.h"

namespace {

// Records each event as kind|detail while it lives. The listener holds this object's address, so
// it must stay where it was made, and the destructor must remove the listener.
struct EventLog {
    std::vector<std::string> lines;
    int id = engine::Events::AddListener([this](std::string_view kind, std::string_view detail) {
        // The views are copied into strings, as the text behind them need not outlast the call.
        lines.push_back(std::string(kind) + "|" + std::string(detail));
    });
    ~EventLog() { engine::Events::RemoveListener(id); }
};

}  // namespace

TEST(Device, OnlyHttpAndHttpsLinksAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The refused rows cover a missing host, other schemes, no scheme at all, a space before or
    // inside the link, control characters and excessive length. The scheme may be in capitals.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=town.zombie", true},
        {"http://example.org/privacy", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=town.zombie", false},
        {"ftp://example.org", false},
        {"--help", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"https://example.org/\x7f", false},
        {"https://" + std::string(3000, 'a'), false},
    };
    for (const Case& c : cases) {
        // Both recorders are made anew for each link, so the counts below belong to one call.
        EventLog events;
        engine::LogCapture log;
        EXPECT_EQ(platform::Device::OpenURL(c.url), c.opened) << c.url;
        if (c.opened) {
            // The event carries the link exactly as given, capitals included. A refused link gives
            // the reverse: no event, and one error line.
            EXPECT_EQ(events.lines, std::vector<std::string>{"open|" + c.url});
            EXPECT_EQ(log.Lines().size(), 0u) << c.url;
        } else {
            EXPECT_TRUE(events.lines.empty()) << c.url;
            ASSERT_EQ(log.Lines().size(), 1u) << c.url;
            EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
            EXPECT_NE(log.Lines()[0].text.find("only http and https links are opened"), std::string::npos);
        }
    }
    EXPECT_FALSE(platform::Device::SystemHandOff()) << "tests never start a browser";
}

TEST(Device, QuitIsToldOnceAndStaysRequested) {
    EventLog events;
    EXPECT_FALSE(platform::Device::QuitRequested());
    platform::Device::Quit();
    // The second call must add no event. Quitting has no detail, so nothing follows the bar in the
    // recorded line.
    platform::Device::Quit();
    EXPECT_TRUE(platform::Device::QuitRequested());
    EXPECT_EQ(events.lines, std::vector<std::string>{"quit|"});
}
