#include "platform/engine/SceneObject.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace engine {

void SceneObject::RefreshWorld() const {
    // Only the stale part of the chain above is computed again: a parent read
    // since its last move answers from its own cache.
    if (parent_) {
        const Vec3 p = parent_->GetPosition();
        const Quat q = parent_->GetRotation();
        worldPosition_ = p + q.Rotate(position.value());
        worldRotation_ = q * rotation.value();
    } else {
        worldPosition_ = position.value();
        worldRotation_ = rotation.value();
    }
    worldStale_ = false;
}

void SceneObject::MarkMoved() {
    if (worldStale_) return;
    worldStale_ = true;
    for (PoseListener* l = listeners_; l; l = l->nextListener_) l->PoseChanged();
    for (SceneObject* c : children_) c->MarkMoved();
}

void SceneObject::AddPoseListener(PoseListener* listener) {
    // Read now, so the next move tells the listener (a stale pose stays silent).
    if (worldStale_) RefreshWorld();
    listener->nextListener_ = listeners_;
    listeners_ = listener;
}

void SceneObject::RemovePoseListener(PoseListener* listener) {
    for (PoseListener** at = &listeners_; *at; at = &(*at)->nextListener_) {
        if (*at == listener) {
            *at = listener->nextListener_;
            listener->nextListener_ = nullptr;
            return;
        }
    }
}

void SceneObject::SetPosition(Vec3 world) {
    if (!parent_) {
        position = world;
        return;
    }
    position = parent_->GetRotation().Inverse().Rotate(world - parent_->GetPosition());
}

void SceneObject::SetRotation(Quat world) {
    rotation = parent_ ? parent_->GetRotation().Inverse() * world : world;
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

SceneObject* SceneObject::FindChild(std::string_view childName) const {
    for (SceneObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

bool SceneObject::keptAcrossScenes() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->keepAcross_;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this) return;
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    Vec3 pos = GetPosition();
    Quat rot = GetRotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) {
        // A parent mostly holds several: room for four from the first saves two growths.
        if (parent_->children_.capacity() == 0) parent_->children_.reserve(4);
        parent_->children_.push_back(this);
    }
    Engine::NoteRestructured();
    MarkMoved();  // the same local values now sit under another parent
    if (keepWorldPose) {
        SetPosition(pos);
        SetRotation(rot);
    }
    RefreshHierarchy();
}

void SceneObject::SetActive(bool value) {
    if (ownActive_ == value) return;
    ownActive_ = value;
    RefreshHierarchy();
}

namespace {
// The lists RefreshHierarchy gathers into, kept for the next one: a scene's
// set-up switches hundreds of subtrees, and a list made afresh for each was
// an allocation each. A callback inside one refresh may run another, which
// takes a list of its own.
std::vector<std::vector<SceneObject*>>& SpareLists() {
    static std::vector<std::vector<SceneObject*>> lists;
    return lists;
}

class ChangedList {
public:
    ChangedList() {
        std::vector<std::vector<SceneObject*>>& spare = SpareLists();
        if (spare.empty()) return;
        objects = std::move(spare.back());
        spare.pop_back();
    }
    ~ChangedList() {
        objects.clear();
        SpareLists().push_back(std::move(objects));
    }
    ChangedList(const ChangedList&) = delete;
    ChangedList& operator=(const ChangedList&) = delete;
    std::vector<SceneObject*> objects;
};

void CollectChanged(SceneObject* o, bool parentActive, std::vector<SceneObject*>& changed,
                    bool (*get)(SceneObject*), void (*set)(SceneObject*, bool)) {
    bool now = o->ownActive() && parentActive;
    if (now == get(o)) return;  // the subtree below keeps its state too
    set(o, now);
    changed.push_back(o);
    for (SceneObject* c : o->children()) CollectChanged(c, now, changed, get, set);
}
}  // namespace

void SceneObject::RefreshHierarchy() {
    // Flags of the whole subtree first, callbacks after: an OnEnable that looks
    // at a child must see it active already.
    ChangedList list;
    std::vector<SceneObject*>& changed = list.objects;
    CollectChanged(
        this, parent_ ? parent_->activeInTree_ : true, changed,
        [](SceneObject* o) { return o->activeInTree_; },
        [](SceneObject* o, bool v) { o->activeInTree_ = v; });
    for (SceneObject* o : changed) {
        if (o->activeInTree_ != (o->ownActive_ && (!o->parent_ || o->parent_->activeInTree_))) continue;
        if (o->activeInTree_) {
            if (Engine::InBuild())
                Engine::NoteCreated(o);
            else
                Engine::Wake(o);
        } else {
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->live_) Engine::ComponentLeftLive(c, true);  // deactivating stops routines
            }
        }
    }
}

void SceneObject::AttachComponent(Component* c) {
    c->sceneObject_ = this;
    Engine::NoteRestructured();
    if (Engine::InBuild()) {
        Engine::NoteCreated(this);
        return;
    }
    if (!activeInTree_) return;
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->live_ && !c->dead_ && activeInTree_) Engine::ComponentBecameLive(c);
}

}  // namespace engine
