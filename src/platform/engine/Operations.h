#pragma once
// Public operations by name ("GameController.OnLevelCheck"), registered per component
// type. Buttons are bound to them and the console calls them by the same name;
// a component operation runs on the first active component of its type.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

class SceneObject;

using OpValue = std::variant<long long, double, bool, std::string>;

struct OpResult {
    bool ok = true;
    std::string error;  // why it could not be carried out
    std::optional<OpValue> value;
    static OpResult Ok() { return {}; }
    static OpResult Fail(std::string why) { return {false, std::move(why), std::nullopt}; }
};

std::string DescribeOpValue(const OpValue& v);

// Conversions of console/button arguments to parameter types; false when they do not fit.
bool ConvertOpValue(const OpValue& v, int& out);
bool ConvertOpValue(const OpValue& v, float& out);
bool ConvertOpValue(const OpValue& v, double& out);
bool ConvertOpValue(const OpValue& v, bool& out);
bool ConvertOpValue(const OpValue& v, std::string& out);

class Operations {
public:
    using Fn = std::function<OpResult(const std::vector<OpValue>&)>;
    static void Register(std::string fullName, Fn fn);
    static bool Has(std::string_view fullName);
    static OpResult Call(std::string_view fullName, const std::vector<OpValue>& args);
    static std::vector<std::string> Names();

    // Binds a member function of component type T; the call goes to the first
    // active T in the loaded scenes. Defined in ComponentOperations.h, which
    // brings the engine in: only registration steps need it.
    template <class T, class R, class... A>
    static void Bind(std::string typeName, std::string opName, R (T::*method)(A...));
    // Binds a free function (class-wide operations, such as the shared game state's).
    template <class R, class... A>
    static void BindStatic(std::string fullName, std::function<R(A...)> fn);

    template <class... A>
    static bool ConvertAll(const std::vector<OpValue>& args, std::tuple<std::decay_t<A>...>& out, std::string& error);

    // A button's press runs with the button's own object as the sender: a
    // component operation goes to the component of its type on that object
    // when it carries one (each level button's own ListButton), else to the
    // first active one. Null outside a press.
    static SceneObject* Sender();
    static OpResult CallFrom(SceneObject* sender, std::string_view fullName, const std::vector<OpValue>& args);
};

template <class... A>
bool Operations::ConvertAll(const std::vector<OpValue>& args, std::tuple<std::decay_t<A>...>& out, std::string& error) {
    if (args.size() != sizeof...(A)) {
        error = "expects " + std::to_string(sizeof...(A)) + " argument" + (sizeof...(A) == 1 ? "" : "s") +
                ", got " + std::to_string(args.size());
        return false;
    }
    bool ok = true;
    size_t i = 0;
    std::apply(
        [&](auto&... slot) {
            ((ok = ok && (ConvertOpValue(args[i], slot) ||
                          (error = "argument " + std::to_string(i + 1) + " (" + DescribeOpValue(args[i]) +
                                   ") has the wrong type",
                           false)),
              ++i),
             ...);
        },
        out);
    return ok;
}

namespace detail {
template <class R>
OpResult Wrap(std::function<R()> call) {
    if constexpr (std::is_void_v<R>) {
        call();
        return OpResult::Ok();
    } else if constexpr (std::is_same_v<R, OpResult>) {
        return call();
    } else {
        OpResult r;
        if constexpr (std::is_same_v<R, bool>) r.value = OpValue(call());
        else if constexpr (std::is_integral_v<R>) r.value = OpValue(static_cast<long long>(call()));
        else if constexpr (std::is_floating_point_v<R>) r.value = OpValue(static_cast<double>(call()));
        else r.value = OpValue(std::string(call()));
        return r;
    }
}
}  // namespace detail

}  // namespace engine

namespace engine {

template <class R, class... A>
void Operations::BindStatic(std::string fullName, std::function<R(A...)> fn) {
    Register(std::move(fullName), [fn](const std::vector<OpValue>& args) -> OpResult {
        std::tuple<std::decay_t<A>...> values;
        std::string error;
        if (!ConvertAll<A...>(args, values, error)) return OpResult::Fail(error);
        return detail::Wrap<R>([&]() -> R { return std::apply([&](auto&... v) -> R { return fn(v...); }, values); });
    });
}

}  // namespace engine
