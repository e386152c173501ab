/*
 * Maps full names to callable operations and converts their loosely typed arguments to parameter
 * types. Call looks a name up and runs it, turning an unknown name into a failed result. CallFrom
 * does the same while a shared sender pointer is set, which the running operation can read through
 * Sender. The converters report a misfit by returning false and leave the output untouched.
 */
#include "platform/engine/Operations.h"

#include <cmath>
#include <limits>
#include <map>

namespace engine {
namespace {
// The transparent std::less<> lets find take a string_view without building a std::string.
std::map<std::string, Operations::Fn, std::less<>>& Registry() {
    static std::map<std::string, Operations::Fn, std::less<>> registry;
    return registry;
}
}  // namespace

std::string DescribeOpValue(const OpValue& v) {
    struct {
        std::string operator()(long long x) const { return std::to_string(x); }
        // std::to_string prints six decimals, so 0.5 is described as 0.500000.
        std::string operator()(double x) const { return std::to_string(x); }
        std::string operator()(bool x) const { return x ? "true" : "false"; }
        std::string operator()(const std::string& x) const { return "\"" + x + "\""; }
    } describe;
    return std::visit(describe, v);
}

bool ConvertOpValue(const OpValue& v, int& out) {
    if (auto* i = std::get_if<long long>(&v)) {
        // Checked before the cast: 3000000000 is refused instead of wrapping. A double is refused
        // too, even 2.0.
        if (*i < std::numeric_limits<int>::min() || *i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(*i);
        return true;
    }
    return false;
}

// Integers are accepted here, but those beyond 2^53 may be rounded.
bool ConvertOpValue(const OpValue& v, double& out) {
    if (auto* i = std::get_if<long long>(&v)) {
        out = static_cast<double>(*i);
        return true;
    }
    if (auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d)) return false;
        out = *d;
        return true;
    }
    return false;
}

bool ConvertOpValue(const OpValue& v, float& out) {
    double d;
    // The double overload has already refused NaN and infinity; this refuses finite values too
    // large for a float, such as 1e39.
    if (!ConvertOpValue(v, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

bool ConvertOpValue(const OpValue& v, bool& out) {
    if (auto* b = std::get_if<bool>(&v)) {
        out = *b;
        return true;
    }
    return false;
}

bool ConvertOpValue(const OpValue& v, std::string& out) {
    if (auto* s = std::get_if<std::string>(&v)) {
        out = *s;
        return true;
    }
    return false;
}

// Registering an existing name replaces its function.
void Operations::Register(std::string fullName, Fn fn) { Registry()[std::move(fullName)] = std::move(fn); }

bool Operations::Has(std::string_view fullName) { return Registry().find(fullName) != Registry().end(); }

namespace {
SceneObject* g_sender = nullptr;
}

SceneObject* Operations::Sender() { return g_sender; }

OpResult Operations::CallFrom(SceneObject* sender, std::string_view fullName, const std::vector<OpValue>& args) {
    // The previous sender is kept so that an operation which itself uses CallFrom gets its own
    // sender back afterwards. A plain Call leaves the current sender in place.
    SceneObject* outer = g_sender;
    g_sender = sender;
    OpResult r = Call(fullName, args);
    g_sender = outer;
    return r;
}

OpResult Operations::Call(std::string_view fullName, const std::vector<OpValue>& args) {
    auto it = Registry().find(fullName);
    if (it == Registry().end()) return OpResult::Fail("unknown operation " + std::string(fullName));
    return it->second(args);
}

std::vector<std::string> Operations::Names() {
    std::vector<std::string> names;
    for (auto& [name, fn] : Registry()) names.push_back(name);
    return names;
}

}  // namespace engine
