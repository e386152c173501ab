#include "platform/notify/Notifications.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/device/Device.h"
#include "platform/device/ProcessLauncher.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/FileStore.h"

namespace platform {
namespace {

using json = nlohmann::ordered_json;

constexpr std::string_view kFileName = "notifications.json";
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxTextLength = 1000;
constexpr size_t kMaxEntries = 256;
constexpr int64_t kMaxDelaySeconds = int64_t{10} * 365 * 24 * 3600;  // nothing the game schedules is further out

struct State {
    bool loaded = false;
    std::string path;
    std::vector<LocalNotification> entries;  // earliest first
    int nextId = 1;
    // The folder could not be made (its error line said so), or the file could
    // not be read: the schedule lives in memory and this run never writes it.
    bool inMemory = false;
    int64_t wallAtReset = static_cast<int64_t>(std::time(nullptr));
    std::function<int64_t()> clock;
};
State& S() {
    static State s;
    return s;
}

bool ReadEntry(const json& j, LocalNotification& n) {
    if (!j.is_object()) return false;
    auto num = [&](const char* key) { return j.contains(key) && j[key].is_number_integer(); };
    auto str = [&](const char* key) {
        return j.contains(key) && j[key].is_string() && j[key].get_ref<const std::string&>().size() <= kMaxTextLength;
    };
    if (!num("id") || !num("due") || !str("title") || !str("text") || !num("smallIcon")) return false;
    if (!j.contains("color") || !j["color"].is_array() || j["color"].size() != 4) return false;
    // A float must hold it: 1e300 would come back as infinity, which JSON
    // cannot write, and the next read would find the schedule damaged.
    for (const json& c : j["color"])
        if (!c.is_number() || !(std::fabs(c.get<double>()) <= std::numeric_limits<float>::max())) return false;
    const int64_t id = j["id"].get<int64_t>();
    const int64_t kind = j["smallIcon"].get<int64_t>();
    if (id < 1 || id >= std::numeric_limits<int>::max() || kind < 0 || kind > 1000) return false;
    n.id = static_cast<int>(id);
    n.dueUnixSeconds = j["due"].get<int64_t>();
    n.title = j["title"].get<std::string>();
    n.text = j["text"].get<std::string>();
    n.smallIconColor = {j["color"][0].get<float>(), j["color"][1].get<float>(), j["color"][2].get<float>(),
                        j["color"][3].get<float>()};
    n.smallIconKind = static_cast<int>(kind);
    n.handedOff = j.contains("handedOff") && j["handedOff"].is_boolean() && j["handedOff"].get<bool>();
    return true;
}

// Ids run from 1 to one below the 32-bit maximum, then start again at 1: the
// reader takes no larger one, so every file written reads back.
int Following(int64_t id) { return id >= 1 && id + 1 < std::numeric_limits<int>::max() ? static_cast<int>(id + 1) : 1; }

// False when the text is not a schedule this game wrote.
bool Parse(const std::string& text, State& s) {
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("nextId") || !j["nextId"].is_number_integer() ||
        !j.contains("notifications") || !j["notifications"].is_array() || j["notifications"].size() > kMaxEntries)
        return false;
    const int64_t next = j["nextId"].get<int64_t>();
    if (next < 1 || next >= std::numeric_limits<int>::max()) return false;
    std::vector<LocalNotification> entries;
    for (const json& e : j["notifications"]) {
        LocalNotification n;
        if (!ReadEntry(e, n)) return false;
        entries.push_back(std::move(n));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.dueUnixSeconds < b.dueUnixSeconds; });
    s.entries = std::move(entries);
    // An id still in use is skipped when one is given out, so a nextId behind
    // the entries (edited by hand, or wrapped round) never gives one out twice.
    s.nextId = static_cast<int>(next);
    return true;
}

void Save() {
    State& s = S();
    if (s.inMemory) return;
    json list = json::array();
    for (const LocalNotification& n : s.entries)
        list.push_back({{"id", n.id},
                        {"due", n.dueUnixSeconds},
                        {"title", n.title},
                        {"text", n.text},
                        {"color", {n.smallIconColor.r, n.smallIconColor.g, n.smallIconColor.b, n.smallIconColor.a}},
                        {"smallIcon", n.smallIconKind},
                        {"handedOff", n.handedOff}});
    const json file = {{"nextId", s.nextId}, {"notifications", std::move(list)}};
    const FileResult r = WriteFileAtomic(s.path, file.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
    if (!r) engine::Debug::LogError("Could not save the notification schedule " + s.path + ": " + r.reason);
}

void MoveAsideDamaged(const std::string& why) {
    const std::string& path = S().path;
    // A free name: an earlier damaged schedule moved aside in the same second is kept too.
    const std::string aside = FreeDamagedName(path);
    if (const FileResult moved = Rename(path, aside); !moved)
        engine::Debug::LogError("The notification schedule " + path + " is damaged (" + why +
                                ") and could not be moved aside: " + moved.reason + "; it is left as it is");
    else
        engine::Debug::LogError("The notification schedule " + path + " was damaged (" + why + "); moved it to " +
                                aside + " and started an empty one");
}

State& Loaded() {
    State& s = S();
    if (s.loaded) return s;
    s.loaded = true;
    s.path = DataFolder::Join(kFileName);
    if (!DataFolder::Usable()) {
        s.inMemory = true;
        return s;
    }
    if (const int removed = RemoveStaleTemporaries(s.path); removed > 0)
        engine::Debug::Log("Removed " + std::to_string(removed) +
                           " temporary schedule files left by an interrupted write beside " + s.path);
    const ReadResult r = ReadWholeFile(s.path, kMaxFileBytes);
    if (r.status == ReadStatus::Missing) return s;
    if (r.status == ReadStatus::Unreadable && (r.error == EACCES || r.error == EPERM)) {
        // Nothing says it is damaged; it may be fine for whoever owns it.
        s.inMemory = true;
        engine::Debug::LogError("The notification schedule " + s.path + " cannot be read (" + r.reason +
                                "); left it as it is, and this run's reminders are not stored");
        return s;
    }
    if (r.status != ReadStatus::Ok) MoveAsideDamaged(r.reason);
    else if (!Parse(r.text, s)) MoveAsideDamaged("not a notification schedule");
    return s;
}

bool HasUserServiceManager() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(runtime) / "systemd" / "private", ec) &&
           ProgramOnPath("systemd-run") && ProgramOnPath("notify-send");
}

// How long a cancel waits for the service manager to stop the old timers: the
// new ones must not be handed over while that stop can still match them.
constexpr std::chrono::milliseconds kStopBound{3000};

// The timers of one data folder carry a short hash of its path, so one
// folder's cancel never stops another's reminders.
std::string UnitPrefix() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(DataFolder::Get(), ec);
    if (ec) folder = DataFolder::Get();
    uint32_t hash = 2166136261u;  // FNV-1a
    for (unsigned char c : folder.lexically_normal().string()) hash = (hash ^ c) * 16777619u;
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", hash);
    return "zombietown-notification-" + std::string(hex) + "-";
}

std::string UnitName(const LocalNotification& n) {
    return UnitPrefix() + std::to_string(n.dueUnixSeconds) + "-" + std::to_string(n.id);
}

// An argument is a C string: a NUL inside a text would end it there.
std::string WithoutNul(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0') out += "\xEF\xBF\xBD";  // U+FFFD, the replacement character
        else out += c;
    }
    return out;
}

// A transient timer of the user's service manager runs notify-send at the due time.
bool HandOff(const LocalNotification& n, int64_t delay) {
    if (!Device::SystemHandOff() || !HasUserServiceManager()) return false;
    const LaunchResult r = LaunchDetached({"systemd-run", "--user", "--quiet", "--collect", "--unit=" + UnitName(n),
                                           "--on-active=" + std::to_string(delay) + "s", "notify-send",
                                           "--app-name=zombietown", "--icon=" + std::string(kAppIcon), "--",
                                           WithoutNul(n.title), WithoutNul(n.text)});
    if (!r.ok) engine::Debug::LogWarning("Could not hand the notification to the system: " + r.reason);
    return r.ok;
}

std::string Clip(std::string text) {
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    return text;
}

}  // namespace

void Notifications::ResetForNewProcess() { S() = State{}; }

std::string QuoteForEvent(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

void Notifications::SetClock(std::function<int64_t()> unixSecondsNow) { S().clock = std::move(unixSecondsNow); }

int64_t Notifications::Now() {
    const State& s = S();
    if (s.clock) return s.clock();
    return s.wallAtReset + engine::Engine::RealTicks() / engine::Engine::TicksPerSecond;
}

int Notifications::ScheduleWithAppIcon(int64_t delaySeconds, std::string title, std::string text,
                                       engine::Color smallIconColor, int smallIconKind) {
    State& s = Loaded();
    const int64_t delay = std::clamp<int64_t>(delaySeconds, 0, kMaxDelaySeconds);
    LocalNotification n;
    n.id = s.nextId;
    while (std::any_of(s.entries.begin(), s.entries.end(), [&n](const LocalNotification& e) { return e.id == n.id; }))
        n.id = Following(n.id);
    s.nextId = Following(n.id);
    n.dueUnixSeconds = Now() + delay;
    n.title = Clip(std::move(title));
    n.text = Clip(std::move(text));
    n.smallIconColor = smallIconColor;
    n.smallIconKind = smallIconKind;
    engine::Events::Emit("notify", std::to_string(delay) + " " + QuoteForEvent(n.title) + " " + QuoteForEvent(n.text));
    n.handedOff = HandOff(n, delay);
    if (s.entries.size() >= kMaxEntries) {
        engine::Debug::LogWarning("The notification schedule is full; the earliest notification was dropped");
        s.entries.erase(s.entries.begin());
    }
    auto at = std::upper_bound(s.entries.begin(), s.entries.end(), n.dueUnixSeconds,
                               [](int64_t due, const LocalNotification& e) { return due < e.dueUnixSeconds; });
    s.entries.insert(at, n);
    Save();
    return n.id;
}

void Notifications::CancelAll() {
    State& s = Loaded();
    engine::Events::Emit("notify-cancel", "");
    const bool anyHandedOff =
        std::any_of(s.entries.begin(), s.entries.end(), [](const LocalNotification& n) { return n.handedOff; });
    if (anyHandedOff && Device::SystemHandOff() && HasUserServiceManager()) {
        const LaunchResult stopped = LaunchAndWait({"systemctl", "--user", "stop", UnitPrefix() + "*.timer"}, kStopBound);
        if (!stopped.ok) engine::Debug::LogWarning("Could not stop the reminders handed to the system: " + stopped.reason);
    }
    s.entries.clear();
    Save();
}

std::vector<LocalNotification> Notifications::Pending() { return Loaded().entries; }

std::vector<LocalNotification> Notifications::TakeDue() {
    State& s = Loaded();
    if (s.entries.empty() || s.entries.front().dueUnixSeconds > Now()) return {};
    const int64_t now = Now();
    auto end = std::find_if(s.entries.begin(), s.entries.end(),
                            [now](const LocalNotification& n) { return n.dueUnixSeconds > now; });
    std::vector<LocalNotification> shown;
    for (auto it = s.entries.begin(); it != end; ++it) {
        // The system shows a notification it was given; a second copy in the game would be noise.
        if (it->handedOff) continue;
        engine::Events::Emit("notification", QuoteForEvent(it->title) + " " + QuoteForEvent(it->text));
        shown.push_back(*it);
    }
    s.entries.erase(s.entries.begin(), end);
    Save();
    return shown;
}

}  // namespace platform
