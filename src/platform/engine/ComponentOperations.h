#pragma once
// Operations bound to a component type: the call goes to the component of
// that type on the pressed button's own object when it carries one, else to
// the first active component of that type in the loaded scenes (see
// Operations::Bind).
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Operations.h"

namespace engine {

template <class T, class R, class... A>
void Operations::Bind(std::string typeName, std::string opName, R (T::*method)(A...)) {
    Register(typeName + "." + opName, [typeName, method](const std::vector<OpValue>& args) -> OpResult {
        std::tuple<std::decay_t<A>...> values;
        std::string error;
        if (!ConvertAll<A...>(args, values, error)) return OpResult::Fail(error);
        SceneObject* sender = Sender();
        T* target = sender && sender->activeInTree() ? sender->GetComponent<T>() : nullptr;
        if (!target) target = Engine::FindFirst<T>();
        if (!target) return OpResult::Fail("no active " + typeName);
        return detail::Wrap<R>([&]() -> R {
            return std::apply([&](auto&... v) -> R { return (target->*method)(v...); }, values);
        });
    });
}

}  // namespace engine
