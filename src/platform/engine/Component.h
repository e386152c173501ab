#pragma once
// Base of every behaviour on a scene object. The engine calls, in order:
// Awake once when the object is first active, OnEnable each time the component
// becomes enabled on an active object, Start once before its first Update,
// Update every frame while enabled and active, OnDisable, OnDestroy.
#include <functional>
#include <string>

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
    SceneObject* sceneObject_ = nullptr;
    ComponentPool* pool_ = nullptr;  // where its memory goes back to
    UpdateBatch* batch_ = nullptr;  // null when the type has no Update of its own
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;        // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool dead_ = false;        // removed at the end of the frame; memory about to go
};

}  // namespace engine
