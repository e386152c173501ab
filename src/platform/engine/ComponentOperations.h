#pragma once
// Operations bound to a component type: the call goes to the first active
// component of that type in the loaded scenes, or the one on the object
// whose button made the call (see Operations::Bind).
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"

namespace engine {

template <class T, class R, class... A>
void Operations::Bind(std::string typeName, std::string opName, R (T::*method)(A...)) {
    Register(typeName + "." + opName, [typeName, method](const std::vector<OpValue>& args) -> OpResult {
        std::tuple<std::decay_t<A>...> values;
        std::string error;
        if (!ConvertAll<A...>(args, values, error)) return OpResult::Fail(error);
        // A button's own object first (a level button on the map), else the first in the scene.
        GameObject* sender = Sender();
        T* target = sender && sender->activeInHierarchy() ? sender->GetComponent<T>() : nullptr;
        if (!target) target = Engine::FindObjectOfType<T>();
        if (!target) return OpResult::Fail("no active " + typeName);
        return detail::Wrap<R>([&]() -> R {
            return std::apply([&](auto&... v) -> R { return (target->*method)(v...); }, values);
        });
    });
}

}  // namespace engine
