#pragma once
// Named views of the game's live values for the console: `state` prints every
// present section as a JSON member, `set SECTION.FIELD VALUE` writes a field
// that has a setter. Sections are printed by their order number.
#include <functional>
#include <type_traits>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/Operations.h"

namespace engine {

// null, boolean, integer, number, text
using FieldValue = std::variant<std::monostate, bool, long long, double, std::string>;

// The shortest decimal that reads back as the same float (0.1f shows as 0.1).
double FloatForDisplay(float value);

struct LiveField {
    std::string name;
    std::function<FieldValue()> get;
    // Empty when read-only; returns an error text when the value does not fit.
    std::function<std::optional<std::string>(const OpValue&)> set;
};

struct LiveSection {
    std::string name;
    int order = 100;
    std::function<bool()> present;  // absent sections print as null
    std::vector<LiveField> fields;
};

class LiveState {
public:
    static void Register(LiveSection section);
    static std::vector<const LiveSection*> Sections();  // by order, then name
    static const LiveSection* Find(std::string_view name);
    // Error text when the section, field or value is wrong.
    static std::optional<std::string> Set(std::string_view section, std::string_view field, const OpValue& value);

    // A field over a getter and, when writable, a setter. T is one of the
    // kinds the console shows: int, float, bool, or optional text (null when empty).
    template <class T>
    static LiveField Field(std::string name, std::function<T()> get, std::function<void(T)> set = nullptr);

    // Reads `field` (a data member, a const getter or a callable) of whatever
    // `find` returns now; the type's empty value while it returns null.
    template <class C, class F>
    static auto Read(C* (*find)(), F field);

    // A data member of whatever `find` returns now, writable from the console;
    // a write while nothing is found changes nothing.
    template <class C, class T>
    static LiveField Member(std::string name, C* (*find)(), T C::*member);
    // A class-wide variable, writable from the console.
    template <class T>
    static LiveField Variable(std::string name, T* variable);
};

// What a field of kind T shows, and how a console value is read into one
// (an error text when it does not fit).
FieldValue ShowField(int value);
FieldValue ShowField(float value);
FieldValue ShowField(bool value);
FieldValue ShowField(const std::optional<std::string>& value);
std::optional<std::string> ReadField(const OpValue& value, int& out);
std::optional<std::string> ReadField(const OpValue& value, float& out);
std::optional<std::string> ReadField(const OpValue& value, bool& out);
std::optional<std::string> ReadField(const OpValue& value, std::optional<std::string>& out);

template <class T>
LiveField LiveState::Field(std::string name, std::function<T()> get, std::function<void(T)> set) {
    LiveField f{std::move(name), [get] { return ShowField(get()); }, nullptr};
    if (set)
        f.set = [set](const OpValue& v) -> std::optional<std::string> {
            T x{};
            if (auto error = ReadField(v, x)) return error;
            set(std::move(x));
            return std::nullopt;
        };
    return f;
}

template <class C, class F>
auto LiveState::Read(C* (*find)(), F field) {
    using T = std::remove_cvref_t<std::invoke_result_t<F, C&>>;
    return std::function<T()>([find, field]() -> T {
        C* c = find();
        return c ? std::invoke(field, *c) : T{};
    });
}

template <class C, class T>
LiveField LiveState::Member(std::string name, C* (*find)(), T C::*member) {
    return Field<T>(std::move(name), Read(find, member), [find, member](T v) {
        if (C* c = find()) c->*member = std::move(v);
    });
}

template <class T>
LiveField LiveState::Variable(std::string name, T* variable) {
    return Field<T>(
        std::move(name), [variable] { return *variable; }, [variable](T v) { *variable = std::move(v); });
}

}  // namespace engine
