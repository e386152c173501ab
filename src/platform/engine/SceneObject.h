#pragma once
// A scene object: name, tag, active flag, parent and children, a transform
// (children relative to their parent) and an ordered list of components.
// Objects are created and owned by the engine; keep a Ref<SceneObject>, never a
// raw pointer, across frames.
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentPool.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/UpdateBatch.h"

namespace engine {

class SceneObject;

// Told each time the world pose of the object it watches may have changed:
// the object or one of its parents moved. Called inside the move, once per
// change after the last read of the pose; a watcher must not move objects.
class PoseListener {
public:
    virtual void PoseChanged() = 0;

protected:
    PoseListener() = default;
    ~PoseListener() = default;

private:
    friend class SceneObject;
    PoseListener* nextListener_ = nullptr;
};

// A local transform value: reads as the value, and writing another value
// tells the object that it (and everything below it) has moved.
template <class T>
class LocalValue {
public:
    explicit LocalValue(SceneObject* owner) : owner_(owner) {}
    LocalValue(const LocalValue&) = delete;
    LocalValue& operator=(const LocalValue&) = delete;
    LocalValue& operator=(const T& value);
    operator const T&() const { return value_; }
    const T& value() const { return value_; }

private:
    T value_{};
    SceneObject* owner_;
};

class SceneObject : public Object {
public:
    std::string name;
    std::string tag;  // empty: no tag

    // Transform. Local values are relative to the parent. The world pose is
    // computed on first read after a move of the object or a parent, then
    // kept: reading it again costs a flag test.
    LocalValue<Vec3> position{this};
    LocalValue<Quat> rotation{this};
    Vec3 GetPosition() const {
        if (worldStale_) RefreshWorld();
        return worldPosition_;
    }
    Quat GetRotation() const {
        if (worldStale_) RefreshWorld();
        return worldRotation_;
    }
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    // A listener hears of every later move until it is removed; it must be
    // removed before it is destroyed. Adding one reads the pose.
    void AddPoseListener(PoseListener* listener);
    void RemovePoseListener(PoseListener* listener);
    Vec3 Forward() const { return GetRotation().Forward(); }
    Vec3 TransformPoint(Vec3 local) const { return GetPosition() + GetRotation().Rotate(local); }

    bool ownActive() const { return ownActive_; }
    bool activeInTree() const { return activeInTree_; }
    void SetActive(bool value);

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    SceneObject* GetChild(int index) const;  // null when out of range
    void SetParent(SceneObject* newParent, bool keepWorldPose = true);
    SceneObject* FindChild(std::string_view childName) const;  // direct children only

    bool destroyed() const { return destroyQueued_; }
    bool keptAcrossScenes() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<ComponentPtr>& components() const { return components_; }

private:
    friend class Engine;
    friend class Component;
    template <class T>
    friend class LocalValue;
    SceneObject() = default;
    void AttachComponent(Component* c);
    void RefreshHierarchy();
    void RefreshWorld() const;
    // The object and everything below it read their world pose afresh. A stale
    // object's subtree is stale already and its listeners were told.
    void MarkMoved();

    bool ownActive_ = true;
    bool activeInTree_ = true;
    bool destroyQueued_ = false;
    bool keepAcross_ = false;
    bool flushing_ = false;  // among the objects the end of this frame removes
    mutable bool worldStale_ = true;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    PoseListener* listeners_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<ComponentPtr> components_;
};

// Shows or hides a referenced object; a reference that reads null is skipped.
inline void SetActive(const Ref<SceneObject>& object, bool active) {
    if (SceneObject* o = object.Get()) o->SetActive(active);
}

}  // namespace engine

namespace engine {

template <class T>
LocalValue<T>& LocalValue<T>::operator=(const T& value) {
    // The very same value (bit for bit: −0 is not 0) moves nothing. A zombie turned to face a
    // player who stands where it already faces tells its hit boxes nothing.
    if (std::memcmp(&value_, &value, sizeof(T)) == 0) return *this;
    value_ = value;
    owner_->MarkMoved();
    return *this;
}

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    ComponentPool& pool = ComponentPool::Of<T>();
    void* slot = pool.Take();
    T* c;
    try {
        c = new (slot) T(std::forward<Args>(args)...);
    } catch (...) {
        pool.Give(slot);
        throw;
    }
    c->pool_ = pool.id();
    ComponentPtr owned(c);
    // Room for two from the first: most objects carry a shape and a collider,
    // or a widget and its text, and growing from one was a second allocation.
    if (components_.capacity() == 0) components_.reserve(2);
    components_.push_back(std::move(owned));
    pool.SetBatch(UpdateBatches::For<T>());
    AttachComponent(c);
    return c;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (auto& c : components_)
        if (auto* t = Component::Cast<T>(c.get()); t && !c->dead_) return t;
    return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInTree_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (SceneObject* child : children_)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    if (!includeInactive && !activeInTree_) return found;
    for (auto& c : components_)
        if (auto* t = Component::Cast<T>(c.get()); t && !c->dead_) found.push_back(t);
    for (SceneObject* child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), sub.begin(), sub.end());
    }
    return found;
}

}  // namespace engine
