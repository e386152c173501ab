// Bytes as "notifications.json": reading the schedule never crashes, and
// whatever the file held, what the game keeps of it survives being written
// and read back unchanged, one more notification included.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "FuzzFolder.h"
#include "platform/notify/Notifications.h"
#include "platform/storage/DataFolder.h"

namespace {

bool Same(const std::vector<platform::LocalNotification>& a, const std::vector<platform::LocalNotification>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto &x = a[i], &y = b[i];
        if (x.id != y.id || x.dueUnixSeconds != y.dueUnixSeconds || x.title != y.title || x.text != y.text ||
            x.smallIconKind != y.smallIconKind || x.handedOff != y.handedOff || x.smallIconColor.r != y.smallIconColor.r ||
            x.smallIconColor.g != y.smallIconColor.g || x.smallIconColor.b != y.smallIconColor.b ||
            x.smallIconColor.a != y.smallIconColor.a)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = fuzzsupport::FreshFolder();
    platform::DataFolder::SetOverride(folder);
    fuzzsupport::WriteBytes("notifications.json", std::string_view(reinterpret_cast<const char*>(data), size));
    platform::Notifications::ResetForNewProcess();
    platform::Notifications::SetClock([] { return int64_t{1'800'000'000}; });

    const std::vector<platform::LocalNotification> read = platform::Notifications::Pending();
    for (size_t i = 1; i < read.size(); ++i)
        if (read[i - 1].dueUnixSeconds > read[i].dueUnixSeconds) std::abort();  // earliest first

    // A schedule written by the game: whatever it kept reads back as it was.
    const int id = platform::Notifications::ScheduleWithAppIcon(3600, "Zombies are back", "Come and fight",
                                                                engine::Color{1, 0, 0, 1}, 0);
    const std::vector<platform::LocalNotification> kept = platform::Notifications::Pending();
    bool found = false;
    for (const auto& n : kept) found = found || n.id == id;
    if (!found) std::abort();
    platform::Notifications::ResetForNewProcess();
    platform::Notifications::SetClock([] { return int64_t{1'800'000'000}; });
    if (!Same(platform::Notifications::Pending(), kept)) std::abort();
    platform::Notifications::TakeDue();
    return 0;
}
