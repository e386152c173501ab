#pragma once
// Named views of the game's live values for the console: `state` prints every
// present section as a JSON member, `set SECTION.FIELD VALUE` writes a field
// that has a setter. Sections are printed by their order number.
#include <functional>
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

    // Field helpers over a getter and a setter of plain values.
    static LiveField Int(std::string name, std::function<int()> get, std::function<void(int)> set = nullptr);
    static LiveField Float(std::string name, std::function<float()> get, std::function<void(float)> set = nullptr);
    static LiveField Bool(std::string name, std::function<bool()> get, std::function<void(bool)> set = nullptr);
    static LiveField Text(std::string name, std::function<std::optional<std::string>()> get,
                             std::function<void(std::optional<std::string>)> set = nullptr);
};

}  // namespace engine
