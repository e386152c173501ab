/*
 * Keeps the object tree: poses, parent links, active flags and the attaching of components. World
 * poses are cached and worked out on demand from the parent's pose, while a move marks the subtree
 * stale. A change of parent or active switch goes through RefreshHierarchy, which settles the
 * flags of the subtree before the engine is told, because component callbacks may then run and
 * look at the tree.
 */
#include "platform/engine/GameObject.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace engine {

void GameObject::RefreshWorld() const {
    // Only the stale part of the chain above is computed again: a parent read
    // since its last move answers from its own cache.
    if (parent_) {
        const Vec3 p = parent_->GetPosition();
        const Quat q = parent_->GetRotation();
        worldPosition_ = p + q.Rotate(localPosition.value());
        worldRotation_ = q * localRotation.value();
    } else {
        worldPosition_ = localPosition.value();
        worldRotation_ = localRotation.value();
    }
    worldStale_ = false;
}

void GameObject::MarkMoved() {
    // A child reads its parent's pose when it refreshes, so below a stale object nothing is fresh:
    // the listeners were told and the children marked already. Many moves between two reads thus
    // cost one walk.
    if (worldStale_) return;
    worldStale_ = true;
    for (PoseListener* l = listeners_; l; l = l->nextListener_) l->PoseChanged();
    for (GameObject* c : children_) c->MarkMoved();
}

void GameObject::AddPoseListener(PoseListener* listener) {
    // Read now, so the next move tells the listener (a stale pose stays silent).
    if (worldStale_) RefreshWorld();
    // The link lives in the listener, so a listener can be on one object's list at a time. The
    // newest is called first.
    listener->nextListener_ = listeners_;
    listeners_ = listener;
}

void GameObject::RemovePoseListener(PoseListener* listener) {
    // Walks the links rather than the listeners, so removing the head needs no special case. An
    // unknown listener changes nothing.
    for (PoseListener** at = &listeners_; *at; at = &(*at)->nextListener_) {
        if (*at == listener) {
            *at = listener->nextListener_;
            listener->nextListener_ = nullptr;
            return;
        }
    }
}

void GameObject::SetPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    // Undoes RefreshWorld. With the parent at (10,0,0), turned so that +X points to +Y, world
    // (10,5,0) has offset (0,5,0) and becomes local (5,0,0).
    localPosition = parent_->GetRotation().Inverse().Rotate(world - parent_->GetPosition());
}

void GameObject::SetRotation(Quat world) {
    localRotation = parent_ ? parent_->GetRotation().Inverse() * world : world;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Direct children only; with duplicate names the first in child order wins.
GameObject* GameObject::FindChild(std::string_view childName) const {
    for (GameObject* c : children_)
        if (c->name == childName) return c;
    return nullptr;
}

// Only the root's flag counts, so a child shares the fate of the tree it hangs in.
bool GameObject::dontDestroyOnLoad() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->dontDestroy_;
}

// A null parent makes this a root. Its present parent, itself or one of its own descendants is
// silently refused.
void GameObject::SetParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read before relinking; afterwards the pose would come from the new parent.
    Vec3 pos = GetPosition();
    Quat rot = GetRotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    MarkMoved();  // the same local values now sit under another parent
    if (keepWorldPose) {
        SetPosition(pos);
        SetRotation(rot);
    }
    // Last, so callbacks see the final parent and pose.
    RefreshHierarchy();
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshHierarchy();
}

namespace {
// Lists parents before children. Switching off A, with B on and C off below it, collects A and B;
// C was inactive already, so its branch is skipped.
void CollectChanged(GameObject* o, bool parentActive, std::vector<GameObject*>& changed,
                    bool (*get)(GameObject*), void (*set)(GameObject*, bool)) {
    bool now = o->activeSelf() && parentActive;
    if (now == get(o)) return;  // the subtree below keeps its state too
    set(o, now);
    changed.push_back(o);
    for (GameObject* c : o->children()) CollectChanged(c, now, changed, get, set);
}
}  // namespace

void GameObject::RefreshHierarchy() {
    // Flags of the whole subtree first, callbacks after: an OnEnable that looks
    // at a child must see it active already.
    std::vector<GameObject*> changed;
    CollectChanged(
        this, parent_ ? parent_->activeInHierarchy_ : true, changed,
        [](GameObject* o) { return o->activeInHierarchy_; },
        [](GameObject* o, bool v) { o->activeInHierarchy_ = v; });
    for (GameObject* o : changed) {
        // A callback for an earlier object may have switched or moved this one, so the present
        // flags decide, not those at collection.
        if (o->activeInHierarchy_ != (o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_))) continue;
        if (o->activeInHierarchy_) {
            // Inside a build scope waking waits until the outermost scope closes.
            if (Engine::InBuild())
                Engine::NoteCreated(o);
            else
                Engine::Wake(o);
        } else {
            // By index, with the size read each round, so a component added meanwhile does no
            // harm.
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component* c = o->components_[i].get();
                if (c->live_) Engine::ComponentLeftLive(c, true);  // deactivating stops routines
            }
        }
    }
}

void GameObject::AttachComponent(Component* c, UpdateBatch* batch) {
    // Set before Awake, which may use its object.
    c->gameObject_ = this;
    c->batch_ = batch;
    if (Engine::InBuild()) {
        Engine::NoteCreated(this);
        return;
    }
    if (!activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    // Awake may have disabled or deactivated the component or made it live already, so everything
    // is checked again.
    if (c->enabled_ && !c->live_ && !c->dead_ && activeInHierarchy_) Engine::ComponentBecameLive(c);
}

}  // namespace engine
