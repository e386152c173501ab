/*
 * Turns sounds as they are heard into short text lines that expire. Describe() fills a table
 * shared by all instances; Heard() looks a clip up there, translates its words, adds a side if the
 * clip is placed, and stores the line with its end time. Lines() drops what has expired and copies
 * out the rest. Both take the time from the caller, so they must be given the same clock.
 */
#include "platform/present/SoundCaptions.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/text/Texts.h"

namespace present {
namespace {

struct Description {
    std::string words;
    bool placed = false;
};
// std::less<> lets Heard() search with a string_view without building a string first.
std::map<std::string, Description, std::less<>>& Descriptions() {
    static std::map<std::string, Description, std::less<>> table;
    return table;
}

constexpr float kPi = 3.14159265f;

// Degrees from the facing to the sound, clockwise seen from above (right is +90).
float Bearing(engine::Vec3 position, engine::Vec3 listener, engine::Vec3 forward) {
    const float dx = position.x - listener.x, dz = position.z - listener.z;
    // Taking x before z makes 0 point along +z and angles grow toward +x. Facing +z, a sound at +x
    // gives 90.
    const float facing = std::atan2(forward.x, forward.z), toward = std::atan2(dx, dz);
    // Each angle lies within ±180, so the difference can reach ±360: facing 170 with the sound at
    // -170 gives -340, which wraps to 20, slightly to the right.
    float d = (toward - facing) * 180.0f / kPi;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}

}  // namespace

void SoundCaptions::Describe(std::string clip, std::string words, bool placed) {
    Descriptions()[std::move(clip)] = {std::move(words), placed};
}
void SoundCaptions::ForgetDescriptions() { Descriptions().clear(); }

std::string_view SoundCaptions::Side(engine::Vec3 position, engine::Vec3 listener, engine::Vec3 forward) {
    const float d = Bearing(position, listener, forward);
    if (std::fabs(d) <= 45) return "AHEAD";
    if (std::fabs(d) >= 135) return "BEHIND";
    return d > 0 ? "RIGHT" : "LEFT";
}

void SoundCaptions::Heard(std::string_view clip, engine::Vec3 position, engine::Vec3 listener, engine::Vec3 forward,
                          float now) {
    const auto it = Descriptions().find(clip);
    // A clip without a description gets no caption.
    if (it == Descriptions().end()) return;
    // In the chosen language as it is heard; words that are no text key are shown as they are.
    const std::string language = platform::Texts::Chosen();
    auto say = [&](const std::string& key, std::string_view otherwise) {
        const std::string* own = platform::Texts::Find(language, key);
        if (!own) own = platform::Texts::Find("en", key);
        return own ? *own : std::string(otherwise);
    };
    std::string text = say(it->second.words, it->second.words);
    if (it->second.placed) {
        // Sight ends at 40 degrees but Side() says AHEAD up to 45, so only sounds between the two
        // are captioned as ahead.
        if (std::fabs(Bearing(position, listener, forward)) <= kSightDegrees) return;  // the player sees it
        const std::string_view side = Side(position, listener, forward);
        text += " - " + say("caption.side." + std::string(side), side);
    }
    // The same words again renew their line instead of stacking a copy.
    std::erase_if(shown_, [&](const Shown& s) { return s.text == text; });
    // A renewed line goes to the end, so the front is the one heard longest ago and the first to
    // give way. One line is added per call, so removing one is enough to keep the limit.
    shown_.push_back({std::move(text), now + kShownSeconds});
    if (shown_.size() > kMostLines) shown_.erase(shown_.begin());
}

const std::vector<std::string>& SoundCaptions::Lines(float now) {
    std::erase_if(shown_, [now](const Shown& s) { return s.until <= now; });
    lines_.clear();
    for (const Shown& s : shown_) lines_.push_back(s.text);
    return lines_;
}

}  // namespace present
