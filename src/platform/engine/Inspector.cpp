/*
 * Holds a process-wide registry of named sections whose fields read and write running values
 * through stored functions. Callers list or find sections, and Set passes a typed value to the
 * matching field's setter. The Int, Float, Bool and Text builders wrap plain getters and setters
 * with the conversion and its error text, so a value of the wrong type never reaches the setter.
 */
#include "platform/engine/Inspector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
std::vector<InspectSection>& All() {
    static std::vector<InspectSection> sections;
    return sections;
}
}  // namespace

// Goes through the shortest decimal text that gives the same float back: 0.1f cast straight to
// double is 0.10000000149..., while this returns 0.1. Infinities and NaN become 0.
double FloatForDisplay(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buf[64];
    // One byte is held back because to_chars writes no terminator and strtod needs one.
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void Inspector::Register(InspectSection section) {
    auto& all = All();
    // Registering a name again replaces the old section, so names stay unique.
    std::erase_if(all, [&](const InspectSection& s) { return s.name == section.name; });
    all.push_back(std::move(section));
}

// The pointers lead into the registry and hold only until the next Register. Sorting reorders the
// pointers, not the sections.
std::vector<const InspectSection*> Inspector::Sections() {
    std::vector<const InspectSection*> out;
    for (auto& s : All()) out.push_back(&s);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) {
        // Lower order first, then by name, so the order of registration does not show.
        return a->order != b->order ? a->order < b->order : a->name < b->name;
    });
    return out;
}

const InspectSection* Inspector::Find(std::string_view name) {
    for (auto& s : All())
        if (s.name == name) return &s;
    return nullptr;
}

// An empty result means success; otherwise the text says what went wrong.
std::optional<std::string> Inspector::Set(std::string_view section, std::string_view field, const OpValue& value) {
    const InspectSection* s = Find(section);
    if (!s) return "unknown section " + std::string(section);
    // A section without a presence check counts as present. This comes before the field look-up,
    // so no setter runs for something that is gone.
    if (s->present && !s->present()) return std::string(section) + " does not exist now";
    for (auto& f : s->fields) {
        if (f.name != field) continue;
        if (!f.set) return std::string(section) + "." + std::string(field) + " is read-only";
        return f.set(value);
    }
    return "unknown field " + std::string(section) + "." + std::string(field);
}

InspectField Inspector::Int(std::string name, std::function<int()> get, std::function<void(int)> set) {
    InspectField f{std::move(name), [get] { return FieldValue(static_cast<long long>(get())); }, nullptr};
    // Without a setter the field's own stays empty, which Set reports as read-only.
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            int x;
            // A failed conversion returns before the setter, leaving the old value in place.
            if (!ConvertOpValue(v, x)) return "expects a 32-bit integer, got " + DescribeOpValue(v);
            set(x);
            return std::nullopt;
        };
    return f;
}

InspectField Inspector::Float(std::string name, std::function<float()> get, std::function<void(float)> set) {
    // Only reading is tidied for display; the setter gets the converted float as it is.
    InspectField f{std::move(name), [get] { return FieldValue(FloatForDisplay(get())); }, nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            float x;
            if (!ConvertOpValue(v, x)) return "expects a number, got " + DescribeOpValue(v);
            set(x);
            return std::nullopt;
        };
    return f;
}

InspectField Inspector::Bool(std::string name, std::function<bool()> get, std::function<void(bool)> set) {
    InspectField f{std::move(name), [get] { return FieldValue(get()); }, nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            bool x;
            if (!ConvertOpValue(v, x)) return "expects true or false, got " + DescribeOpValue(v);
            set(x);
            return std::nullopt;
        };
    return f;
}

InspectField Inspector::Text(std::string name, std::function<std::optional<std::string>()> get,
                             std::function<void(std::optional<std::string>)> set) {
    InspectField f{std::move(name),
                   [get] {
                       auto v = get();
                       // No text reads as an empty variant, distinct from an empty string.
                       return v ? FieldValue(*v) : FieldValue(std::monostate{});
                   },
                   nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            // Converts to a plain string, so the setter is always handed a text, never the absent
            // state.
            std::string x;
            if (!ConvertOpValue(v, x)) return "expects \"quoted text\", got " + DescribeOpValue(v);
            set(std::move(x));
            return std::nullopt;
        };
    return f;
}

}  // namespace engine
