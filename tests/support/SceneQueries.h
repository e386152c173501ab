#pragma once
// What a test asks of the loaded scenes: an object by name (destroyed ones
// skipped, inactive ones found) and whether it is active.
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace testsupport {

inline engine::SceneObject* Named(const std::string& name) {
    for (engine::SceneObject* o : engine::Engine::Objects())
        if (o->name == name && !o->destroyed()) return o;
    return nullptr;
}

inline bool Active(const std::string& name) {
    engine::SceneObject* o = Named(name);
    return o && o->activeInTree();
}

}  // namespace testsupport
