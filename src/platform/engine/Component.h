#pragma once
// Base of every behaviour on a scene object. The engine calls, in order:
// Awake once when the object is first active, OnEnable each time the component
// becomes enabled on an active object, Start once before its first Update,
// Update every frame while enabled and active, OnDisable, OnDestroy.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace engine {

class SceneObject;
class Engine;
class ComponentPool;
struct Collision;
struct UpdateBatch;
struct ComponentRelease;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject* sceneObject() const { return sceneObject_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and its OnEnable has run.
    bool isActiveAndEnabled() const { return live_; }

    // Resumable routines owned by this component.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Scheduled calls in game time, owned by this component.
    void CallAfter(std::function<void()> fn, double delaySeconds);
    void Repeat(std::function<void()> fn, double delaySeconds, double periodSeconds);
    void CancelCalls();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnContact(const Collision&) {}

private:
    friend class SceneObject;
    friend class Engine;
    friend struct ComponentRelease;
    // dynamic_cast<T*>(c), worked out once for each component type (each
    // pool holds one type) and then read from a table. A cast that fails
    // compares the names of the classes on the way, a strcmp each, and the
    // look-ups of a scene's set-up try every component of every object.
    template <class T>
    static T* Cast(Component* c);
    // Kept small: the update pass reads every component of a type in turn,
    // so each byte here is read a hundred thousand times a frame in a large
    // scene. The pool is an index (ComponentPool::At), the type's update batch
    // is its pool's, and the flags are single bits.
    SceneObject* sceneObject_ = nullptr;
    uint16_t pool_ = 0;  // where its memory goes back to; 0: none
    bool enabled_ : 1 = true;
    bool awoken_ : 1 = false;
    bool live_ : 1 = false;        // OnEnable ran and OnDisable has not
    bool started_ : 1 = false;
    bool startQueued_ : 1 = false;
    bool destroyQueued_ : 1 = false;
    bool dead_ : 1 = false;        // removed at the end of the frame; memory about to go
};

template <class T>
T* Component::Cast(Component* c) {
    if (c->pool_ == 0) return dynamic_cast<T*>(c);
    // Where T sits in a component of the pool's type, or that it is not one.
    struct Answer {
        bool known = false;
        bool is = false;
        std::ptrdiff_t offset = 0;
    };
    thread_local std::vector<Answer> answers;
    if (c->pool_ >= answers.size()) answers.resize(c->pool_ + 1u);
    Answer& answer = answers[c->pool_];
    if (!answer.known) {
        T* t = dynamic_cast<T*>(c);
        answer.known = true;
        answer.is = t != nullptr;
        if (t) answer.offset = reinterpret_cast<const std::byte*>(t) - reinterpret_cast<const std::byte*>(c);
        return t;
    }
    return answer.is ? reinterpret_cast<T*>(reinterpret_cast<std::byte*>(c) + answer.offset) : nullptr;
}

}  // namespace engine
