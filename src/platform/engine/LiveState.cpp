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

double FloatForDisplay(float value) {
    if (!std::isfinite(value)) return 0.0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf - 1, value);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

void LiveState::Register(LiveSection section) {
    auto& all = All();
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
    if (s->present && !s->present()) return std::string(section) + " does not exist now";
    for (auto& f : s->fields) {
        if (f.name != field) continue;
        if (!f.set) return std::string(section) + "." + std::string(field) + " is read-only";
        return f.set(value);
    }
    return "unknown field " + std::string(section) + "." + std::string(field);
}

LiveField LiveState::Int(std::string name, std::function<int()> get, std::function<void(int)> set) {
    LiveField f{std::move(name), [get] { return FieldValue(static_cast<long long>(get())); }, nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            int x;
            if (!ConvertOpValue(v, x)) return "expects a 32-bit integer, got " + DescribeOpValue(v);
            set(x);
            return std::nullopt;
        };
    return f;
}

LiveField LiveState::Float(std::string name, std::function<float()> get, std::function<void(float)> set) {
    LiveField f{std::move(name), [get] { return FieldValue(FloatForDisplay(get())); }, nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            float x;
            if (!ConvertOpValue(v, x)) return "expects a number, got " + DescribeOpValue(v);
            set(x);
            return std::nullopt;
        };
    return f;
}

LiveField LiveState::Bool(std::string name, std::function<bool()> get, std::function<void(bool)> set) {
    LiveField f{std::move(name), [get] { return FieldValue(get()); }, nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            bool x;
            if (!ConvertOpValue(v, x)) return "expects true or false, got " + DescribeOpValue(v);
            set(x);
            return std::nullopt;
        };
    return f;
}

LiveField LiveState::Text(std::string name, std::function<std::optional<std::string>()> get,
                             std::function<void(std::optional<std::string>)> set) {
    LiveField f{std::move(name),
                   [get] {
                       auto v = get();
                       return v ? FieldValue(*v) : FieldValue(std::monostate{});
                   },
                   nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            std::string x;
            if (!ConvertOpValue(v, x)) return "expects \"quoted text\", got " + DescribeOpValue(v);
            set(std::move(x));
            return std::nullopt;
        };
    return f;
}

}  // namespace engine
