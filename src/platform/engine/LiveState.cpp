/*
 * Holds one process-wide list of named sections and reads or writes their fields by name. A write
 * goes through Set, which finds the section, checks that it is present and hands the value to the
 * field's setter. Setters built by LiveState::Field convert with ReadField, and their getters wrap
 * results with ShowField. Errors come back as text, and nullopt means success. Pointers from Find
 * and Sections point into the list, so a later Register can leave them dangling.
 */
#include "platform/engine/LiveState.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
std::vector<LiveSection>& All() {
    static std::vector<LiveSection> sections;
    return sections;
}
}  // namespace

// Widening 0.1f directly gives about 0.10000000149, so the float is written in its shortest form,
// "0.1", and parsed again as a double. Infinities and NaN show as 0.
double FloatForDisplay(float value) {
    if (!std::isfinite(value)) return 0.0;
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void LiveState::Register(LiveSection section) {
    auto& all = All();
    // Runs before the move below, which may empty section.name.
    std::erase_if(all, [&](const LiveSection& s) { return s.name == section.name; });
    all.push_back(std::move(section));
}

std::vector<const LiveSection*> LiveState::Sections() {
    std::vector<const LiveSection*> out;
    for (auto& s : All()) out.push_back(&s);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) {
        return a->order != b->order ? a->order < b->order : a->name < b->name;
    });
    return out;
}

const LiveSection* LiveState::Find(std::string_view name) {
    for (auto& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

std::optional<std::string> LiveState::Set(std::string_view section, std::string_view field, const OpValue& value) {
    const LiveSection* s = Find(section);
    if (!s) return "unknown section " + std::string(section);
    // Tested before the field lookup, so an absent section gives this error even for an unknown
    // field.
    if (s->present && !s->present()) return std::string(section) + " does not exist now";
    for (auto& f : s->fields) {
        if (f.name != field) continue;
        if (!f.set) return std::string(section) + "." + std::string(field) + " is read-only";
        return f.set(value);
    }
    return "unknown field " + std::string(section) + "." + std::string(field);
}

FieldValue ShowField(int value) { return FieldValue(static_cast<long long>(value)); }
FieldValue ShowField(float value) { return FieldValue(FloatForDisplay(value)); }
FieldValue ShowField(bool value) { return FieldValue(value); }
FieldValue ShowField(const std::optional<std::string>& value) {
    return value ? FieldValue(*value) : FieldValue(std::monostate{});
}

namespace {
template <class T>
std::optional<std::string> Convert(const OpValue& v, T& out, const char* expected) {
    if (ConvertOpValue(v, out)) return std::nullopt;
    return std::string("expects ") + expected + ", got " + DescribeOpValue(v);
}
}  // namespace

std::optional<std::string> ReadField(const OpValue& v, int& out) { return Convert(v, out, "a 32-bit integer"); }
std::optional<std::string> ReadField(const OpValue& v, float& out) { return Convert(v, out, "a number"); }
std::optional<std::string> ReadField(const OpValue& v, bool& out) { return Convert(v, out, "true or false"); }
std::optional<std::string> ReadField(const OpValue& v, std::optional<std::string>& out) {
    std::string text;
    // A refused value returns here, leaving out as it was.
    if (auto error = Convert(v, text, "\"quoted text\"")) return error;
    out = std::move(text);
    return std::nullopt;
}

}  // namespace engine
