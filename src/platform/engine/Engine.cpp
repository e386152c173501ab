#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <deque>
#include <map>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Widgets.h"

namespace engine {
namespace {

// Kept small (24 bytes): the routine phase walks every slot each frame. The
// owner and what only a condition or load wait needs live beside it, in
// RoutineExtra.
struct RoutineSlot {
    Routine::Handle handle;
    int64_t wakeTicks = 0;  // a timed wait ends once its clock reaches this
    int registeredFrame = 0;
    WaitKind kind = WaitKind::None;
    bool alive = true;
    bool running = false;
    bool stopRequested = false;
};

struct RoutineExtra {
    Component* owner = nullptr;
    std::function<bool()> condition;
    std::shared_ptr<SceneLoading> load;
};

struct Timer {
    Component* owner = nullptr;
    std::function<void()> fn;
    int64_t due = 0;
    int64_t period = 0;
    bool repeating = false;
    bool alive = true;
};

struct SceneListener {
    int id;
    std::function<void(const std::string&)> fn;
};

int64_t SecondsToTicks(double seconds) {
    if (!(seconds > 0)) return 0;  // negative and NaN waits end at the first chance
    double t = seconds * static_cast<double>(Engine::TicksPerSecond);
    if (t > 9.0e18) return INT64_MAX / 2;
    return static_cast<int64_t>(std::llround(t));
}

// Outside the runtime: a reset must not bring an old revision back.
uint64_t structureRevision = 1;

struct Runtime {
    std::vector<std::unique_ptr<SceneObject>> owned;  // creation order
    std::vector<SceneObject*> objects;                // the same, as plain pointers
    std::vector<Component*> pendingStart;
    std::vector<Component*> startingNow;
    std::vector<RoutineSlot> routines;
    std::vector<RoutineExtra> routineExtras;  // same index as routines
    int deadRoutines = 0;
    std::deque<Timer> timers;  // a deque: a call may add calls while the pass runs
    int deadTimers = 0;
    std::vector<SceneObject*> destroyObjects;
    std::vector<Component*> destroyComponents;
    int buildDepth = 0;
    std::vector<SceneObject*> built;

    std::string activeScene;
    std::optional<std::string> pendingLoad;
    std::vector<std::shared_ptr<SceneLoading>> asyncLoads;
    std::vector<SceneListener> sceneListeners;
    int nextListenerId = 1;

    int64_t stepTicks = Engine::TicksPerSecond / 60;
    int64_t gameTicks = 0;
    int64_t realTicks = 0;
    int64_t deltaTicks = 0;
    int frame = 0;
    bool inFrame = false;
    float timeScale = 1.0f;

    // The update batches of this run, in the order their types were first
    // added since the last reset: a run's order never depends on an earlier run.
    std::vector<UpdateBatch*> batches;
    uint32_t epoch = 1;
};

// Never destroyed at exit: the objects it owns may outlive other statics.
Runtime& R() {
    static auto* runtime = [] {
        auto* made = new Runtime;
        // Room for every routine a level keeps alive plus the ended ones
        // waiting to be swept, so starting one in steady play never grows the
        // table. Reset clears the tables and keeps their room.
        made->routines.reserve(256);
        made->routineExtras.reserve(256);
        return made;
    }();
    return *runtime;
}

std::vector<UpdateBatch*>& Batches() { return R().batches; }

std::map<std::string, std::function<void()>, std::less<>>& Scenes() {
    static std::map<std::string, std::function<void()>, std::less<>> scenes;
    return scenes;
}

std::map<std::string, std::function<SceneObject*()>, std::less<>>& TemplateRegistry() {
    static std::map<std::string, std::function<SceneObject*()>, std::less<>> templates;
    return templates;
}

std::function<void()>& ContactPhase() {
    static std::function<void()> phase;
    return phase;
}

void CollectSubtree(SceneObject* o, std::vector<SceneObject*>& out) {
    out.push_back(o);
    for (SceneObject* child : o->children()) CollectSubtree(child, out);
}

bool RoutineDue(const RoutineSlot& s, const RoutineExtra& x, const Runtime& r) {
    if (r.frame <= s.registeredFrame) return false;  // a wait never ends in the frame it began
    // Most often first: the routine phase asks this of every slot, every frame.
    if (s.kind == WaitKind::NextFrame) return true;
    if (s.kind == WaitKind::GameSeconds) return r.gameTicks >= s.wakeTicks;
    if (s.kind == WaitKind::RealSeconds) return r.realTicks >= s.wakeTicks;
    if (s.kind == WaitKind::Until) return !x.condition || x.condition();
    if (s.kind == WaitKind::Load) return !x.load || x.load->isDone();
    return false;
}

// Copies the wait a routine has just suspended on from its frame to its slot.
// Every suspension happens inside one of the engine's resumes, so the wait
// begins in the current frame at the current clocks.
void RecordWait(RoutineSlot& s, Routine::Handle h, const Runtime& r) {
    const Routine::promise_type& p = h.promise();
    s.kind = p.wait;
    s.registeredFrame = r.frame;
    if (p.wait == WaitKind::GameSeconds) s.wakeTicks = r.gameTicks + SecondsToTicks(p.waitSeconds);
    else if (p.wait == WaitKind::RealSeconds) s.wakeTicks = r.realTicks + SecondsToTicks(p.waitSeconds);
}

void DestroyRoutineFrame(RoutineSlot& s, RoutineExtra& x) {
    if (s.handle) s.handle.destroy();
    s.handle = {};
    x.condition = nullptr;
    x.load.reset();
}

size_t SlotOf(Routine::Handle h, [[maybe_unused]] const Runtime& r) {
    int slot = h.promise().slot;
    assert(slot >= 0 && slot < static_cast<int>(r.routines.size()) && "routine awaited outside the engine");
    return static_cast<size_t>(slot);
}

}  // namespace


// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() {
    Debug::LogError("A routine ended with an exception; it was stopped.");
}

void SuspendRoutineUntil(Routine::Handle h, std::function<bool()> condition) {
    SuspendRoutine(h, WaitKind::Until, 0);
    R().routineExtras[SlotOf(h, R())].condition = std::move(condition);
}

void SuspendRoutineForLoad(Routine::Handle h, std::shared_ptr<SceneLoading> load) {
    SuspendRoutine(h, WaitKind::Load, 0);
    R().routineExtras[SlotOf(h, R())].load = std::move(load);
}

void WaitUntil::await_suspend(Routine::Handle h) { SuspendRoutineUntil(h, std::move(condition)); }
void WaitForLoad::await_suspend(Routine::Handle h) { SuspendRoutineForLoad(h, std::move(load)); }

void Engine::StartRoutineFor(Component* owner, Routine routine) {
    Runtime& r = R();
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (!owner->isActiveAndEnabled() && !(owner->sceneObject() && owner->sceneObject()->activeInTree())) {
        Debug::LogError("A routine could not be started because its object is inactive.");
        h.destroy();
        return;
    }
    size_t index = r.routines.size();
    RoutineSlot slot;
    slot.handle = h;
    slot.registeredFrame = r.frame;
    r.routines.push_back(std::move(slot));
    r.routineExtras.emplace_back().owner = owner;
    h.promise().slot = static_cast<int>(index);
    r.routines[index].running = true;
    h.resume();  // runs at once up to its first wait
    RoutineSlot& s = r.routines[index];
    s.running = false;
    if (!h.done()) RecordWait(s, h, r);
    if (h.done() || s.stopRequested) {
        DestroyRoutineFrame(s, r.routineExtras[index]);
        if (s.alive) {
            s.alive = false;
        }
        ++r.deadRoutines;
    }
}

void Engine::StopRoutinesOf(Component* owner) {
    Runtime& r = R();
    for (size_t i = 0; i < r.routines.size(); ++i) {
        RoutineSlot& s = r.routines[i];
        if (!s.alive || r.routineExtras[i].owner != owner) continue;
        s.alive = false;
        if (s.running) {
            s.stopRequested = true;  // its frame goes once it suspends
        } else {
            DestroyRoutineFrame(s, r.routineExtras[i]);
            ++r.deadRoutines;
        }
    }
}

void Engine::RunRoutines() {
    Runtime& r = R();
    const size_t n = r.routines.size();
    for (size_t i = 0; i < n; ++i) {
        if (!r.routines[i].alive || !RoutineDue(r.routines[i], r.routineExtras[i], r)) continue;
        // A condition may have started routines: the table may have grown.
        RoutineSlot* s = &r.routines[i];
        if (s->kind >= WaitKind::Until) {
            r.routineExtras[i].condition = nullptr;
            r.routineExtras[i].load.reset();
        }
        s->running = true;  // its wait is written afresh when it suspends
        Routine::Handle h = s->handle;
        h.promise().wait = WaitKind::None;  // an await of anything else never resumes
        h.resume();  // may start routines: the table may grow, so look the slot up again
        s = &r.routines[i];
        s->running = false;
        if (h.done() || s->stopRequested) {
            s->alive = false;
            DestroyRoutineFrame(*s, r.routineExtras[i]);
            ++r.deadRoutines;
        } else {
            RecordWait(*s, h, r);
        }
    }
    if (r.deadRoutines > 64 && r.deadRoutines * 2 > static_cast<int>(r.routines.size())) {
        size_t kept = 0;
        for (size_t i = 0; i < r.routines.size(); ++i) {
            if (!r.routines[i].alive) continue;
            r.routines[i].handle.promise().slot = static_cast<int>(kept);
            r.routines[kept] = std::move(r.routines[i]);
            r.routineExtras[kept] = std::move(r.routineExtras[i]);
            ++kept;
        }
        r.routines.resize(kept);
        r.routineExtras.resize(kept);
        r.deadRoutines = 0;
    }
}

// ---------------------------------------------------------------- timers

void Engine::AddTimer(Component* owner, std::function<void()> fn, double delay, double period) {
    Runtime& r = R();
    Timer t;
    t.owner = owner;
    t.fn = std::move(fn);
    t.due = r.gameTicks + SecondsToTicks(delay);
    t.period = SecondsToTicks(period);
    t.repeating = period > 0;
    r.timers.push_back(std::move(t));
}

void Engine::CancelTimersOf(Component* owner) {
    for (Timer& t : R().timers) {
        if (t.alive && t.owner == owner) {
            t.alive = false;
            ++R().deadTimers;
        }
    }
}

void Engine::RunTimers() {
    Runtime& r = R();
    const size_t n = r.timers.size();
    for (size_t i = 0; i < n; ++i) {
        Timer& t = r.timers[i];
        if (!t.alive || r.gameTicks < t.due) continue;
        if (t.repeating) {
            t.due += t.period;  // keep the remainder: a one-second timer never drifts
        } else {
            t.alive = false;
            ++r.deadTimers;
        }
        t.fn();  // the deque keeps t where it is even if fn schedules more calls
    }
    if (r.deadTimers > 32 && r.deadTimers * 2 > static_cast<int>(r.timers.size())) {
        std::erase_if(r.timers, [](const Timer& t) { return !t.alive; });
        r.deadTimers = 0;
    }
}

// ---------------------------------------------------------------- component life

UpdateBatch* UpdateBatches::New(void (*run)(std::vector<Component*>&)) {
    auto* batch = new UpdateBatch;  // lives for the process, like the type it serves
    batch->run = run;
    return batch;
}

UpdateBatch* UpdateBatches::Enlist(UpdateBatch* batch) {
    Runtime& r = R();
    if (batch->epoch != r.epoch) {
        batch->epoch = r.epoch;
        r.batches.push_back(batch);
    }
    return batch;
}

bool Engine::InBuild() { return R().buildDepth > 0; }

void Engine::NoteCreated(SceneObject* object) { R().built.push_back(object); }

void Engine::ComponentBecameLive(Component* c) {
    c->live_ = true;
    c->OnEnable();
    if (!c->started_ && !c->startQueued_ && !c->dead_) {
        c->startQueued_ = true;
        R().pendingStart.push_back(c);
    }
}

void Engine::ComponentLeftLive(Component* c, bool stopRoutines) {
    c->live_ = false;
    c->OnDisable();
    if (stopRoutines) StopRoutinesOf(c);
}

void Engine::Wake(SceneObject* o) {
    // Index loop: an Awake may add components to its own object.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        // An object that destroys itself while waking (a second copy of a
        // singleton) wakes no further: its later components never start.
        if (!o->activeInTree_ || o->destroyQueued_) return;
        Component* c = o->components_[i].get();
        if (c->dead_ || c->destroyQueued_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->live_ && !c->dead_ && o->activeInTree_) ComponentBecameLive(c);
    }
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!sceneObject_ || dead_) return;
    if (value) {
        if (!sceneObject_->activeInTree() || Engine::InBuild()) {
            if (Engine::InBuild()) Engine::NoteCreated(sceneObject_);
            return;
        }
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        if (enabled_ && !live_) Engine::ComponentBecameLive(this);
    } else if (live_) {
        Engine::ComponentLeftLive(this, false);  // disabling alone leaves routines running
    }
}

void Component::StartRoutine(Routine routine) { Engine::StartRoutineFor(this, std::move(routine)); }
void Component::StopAllRoutines() { Engine::StopRoutinesOf(this); }
void Component::CallAfter(std::function<void()> fn, double delaySeconds) {
    Engine::AddTimer(this, std::move(fn), delaySeconds, 0);
}
void Component::Repeat(std::function<void()> fn, double delaySeconds, double periodSeconds) {
    if (!(periodSeconds > 0)) {
        Debug::LogError("Repeat needs a period above 0; the call was scheduled once.");
        periodSeconds = 0;
    }
    Engine::AddTimer(this, std::move(fn), delaySeconds, periodSeconds);
}
void Component::CancelCalls() { Engine::CancelTimersOf(this); }

// ---------------------------------------------------------------- objects

SceneObject* Engine::CreateObject(std::string name, SceneObject* parent) {
    Runtime& r = R();
    std::unique_ptr<SceneObject> owned(new SceneObject);
    SceneObject* o = owned.get();
    o->name = std::move(name);
    r.owned.push_back(std::move(owned));
    r.objects.push_back(o);
    NoteRestructured();
    if (parent) o->SetParent(parent, false);
    if (InBuild()) r.built.push_back(o);
    return o;
}

void Engine::Destroy(SceneObject* object) {
    if (!object || object->destroyQueued_) return;
    object->destroyQueued_ = true;
    R().destroyObjects.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    R().destroyComponents.push_back(component);
}

void Engine::KeepAcrossScenes(SceneObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;
    object->keepAcross_ = true;
    NoteRestructured();
}

SceneObject* Engine::Clone(const Template& original, Vec3 position, Quat rotation, SceneObject* parent) {
    if (!original) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    BeginBuild();
    SceneObject* root = original.build();
    if (root) {
        if (parent) root->SetParent(parent, false);
        root->SetPosition(position);
        root->SetRotation(rotation);
    } else {
        Debug::LogError("Template '" + original.name + "' built no object.");
    }
    EndBuild();
    return root;
}

void Engine::BeginBuild() { ++R().buildDepth; }

void Engine::EndBuild() {
    Runtime& r = R();
    assert(r.buildDepth > 0 && "EndBuild without BeginBuild");
    if (--r.buildDepth > 0) return;
    std::vector<SceneObject*> woken;
    woken.swap(r.built);
    for (SceneObject* o : woken) {
        if (o->destroyQueued_ && o->components_.empty()) continue;
        if (o->activeInTree_) Wake(o);
    }
}

const std::vector<SceneObject*>& Engine::Objects() { return R().objects; }

uint64_t Engine::StructureRevision() { return structureRevision; }
void Engine::NoteRestructured() { ++structureRevision; }

SceneObject* Engine::FindTagged(std::string_view tag) {
    for (SceneObject* o : R().objects)
        if (o->activeInTree() && o->tag == tag) return o;
    return nullptr;
}

SceneObject* Engine::Find(std::string_view name) {
    for (SceneObject* o : R().objects)
        if (o->activeInTree() && o->name == name) return o;
    return nullptr;
}

void Engine::FlushDestroyed() {
    Runtime& r = R();
    if (r.destroyObjects.empty() && r.destroyComponents.empty()) return;
    std::vector<SceneObject*> deadObjects;
    std::vector<Component*> deadComponents;
    // Callbacks may destroy more; keep going until the queues stay empty.
    while (!r.destroyObjects.empty() || !r.destroyComponents.empty()) {
        std::vector<SceneObject*> objs;
        objs.swap(r.destroyObjects);
        std::vector<Component*> comps;
        comps.swap(r.destroyComponents);
        std::vector<SceneObject*> victims;
        for (SceneObject* o : objs) CollectSubtree(o, victims);
        for (SceneObject* o : victims) {
            // Marked rather than looked up: a scene switch flushes every
            // object at once, and a search per object made that quadratic.
            if (o->flushing_) continue;
            o->flushing_ = true;
            deadObjects.push_back(o);
            for (size_t i = 0; i < o->components().size(); ++i) comps.push_back(o->components()[i].get());
        }
        for (Component* c : comps) {
            if (c->dead_) continue;
            c->dead_ = true;
            c->destroyQueued_ = true;
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
            }
            if (c->awoken_) c->OnDestroy();
            StopRoutinesOf(c);
            CancelTimersOf(c);
            deadComponents.push_back(c);
        }
    }
    for (SceneObject* o : deadObjects) o->destroyQueued_ = true;
    auto isDead = [](Component* c) { return c->dead_; };
    for (UpdateBatch* b : Batches()) std::erase_if(b->items, isDead);
    std::erase_if(r.pendingStart, isDead);
    for (Timer& t : r.timers)
        if (t.owner && t.owner->dead_) t.owner = nullptr;
    // Components destroyed alone leave their (living) object now.
    for (Component* c : deadComponents) {
        SceneObject* o = c->sceneObject();
        if (o->flushing_) continue;
        std::erase_if(o->components_, [c](const ComponentPtr& p) { return p.get() == c; });
    }
    for (SceneObject* o : deadObjects) {
        SceneObject* p = o->parent_;
        if (p && !p->flushing_)
            std::erase(p->children_, o);
    }
    std::erase_if(r.objects, [](SceneObject* o) { return o->destroyQueued_; });
    std::erase_if(r.owned, [](const std::unique_ptr<SceneObject>& o) { return o->destroyQueued_; });
    NoteRestructured();
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, std::function<void()> builder) {
    Scenes()[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) { return Scenes().find(name) != Scenes().end(); }

void Engine::SwitchScene(const std::string& name) {
    Runtime& r = R();
    auto it = Scenes().find(name);
    if (it == Scenes().end()) return;
    for (SceneObject* o : r.objects)
        if (!o->parent() && !o->keptAcrossScenes()) Engine::Destroy(o);
    FlushDestroyed();
    r.activeScene = name;
    // A switch answers every load still pending: the scene they waited for is here.
    for (auto& op : r.asyncLoads) {
        op->progress_ = 1.0f;
        op->done_ = true;
    }
    r.asyncLoads.clear();
    // Listeners hear of the switch before the new scene wakes, so what its
    // Awake and OnEnable calls do is told after the scene's name.
    auto listeners = r.sceneListeners;
    for (auto& l : listeners) l.fn(name);
    Engine::BeginBuild();
    it->second();
    Engine::EndBuild();
    ReportUnboundButtons(name);
}

void Engine::ReportUnboundButtons(const std::string& scene) {
    // Shown or hidden, every button of the scene must reach an operation when pressed.
    for (SceneObject* o : R().objects) {
        if (o->destroyed()) continue;
        const Button* button = o->GetComponent<Button>();
        if (button && !button->operation.empty() && !Operations::Has(button->operation))
            Debug::LogError("Button " + o->name + " in scene " + scene + " is bound to the missing operation " +
                            button->operation);
    }
}

void Engine::ProcessSceneLoads() {
    Runtime& r = R();
    std::optional<std::string> target;
    if (r.pendingLoad) {
        target = std::move(r.pendingLoad);
        r.pendingLoad.reset();
    }
    for (auto& op : r.asyncLoads) {
        ++op->steps_;
        op->progress_ = static_cast<float>(std::min(0.9, 0.225 * op->steps_));
        if (!target && op->steps_ >= 5) target = op->sceneName;
    }
    if (target) SwitchScene(*target);
}

namespace {

// The scene a load already on its way will switch to, if any.
const std::string* PendingScene(const Runtime& r) {
    if (r.pendingLoad) return &*r.pendingLoad;
    if (!r.asyncLoads.empty()) return &r.asyncLoads.front()->sceneName;
    return nullptr;
}

void LogIgnoredLoad(std::string_view name, const std::string& pending) {
    Debug::Log("Scene '" + std::string(name) + "' load ignored: a load of '" + pending + "' is already pending.");
}

}  // namespace

bool Engine::LoadScene(std::string_view name) {
    Runtime& r = R();
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered.");
        return false;
    }
    // The first request wins: a second press of a button, or Back during a
    // loading bar, must not switch twice or switch later to another scene.
    if (const std::string* pending = PendingScene(r)) {
        LogIgnoredLoad(name, *pending);
        return false;
    }
    if (!r.inFrame) {
        SwitchScene(std::string(name));  // between frames (start-up): at once
        return true;
    }
    r.pendingLoad = std::string(name);
    return true;
}

std::shared_ptr<SceneLoading> Engine::LoadSceneInBackground(std::string_view name) {
    Runtime& r = R();
    if (!HasScene(name)) {
        Debug::LogError("Scene '" + std::string(name) + "' couldn't be loaded because it is not registered.");
        return std::make_shared<SceneLoading>(std::string(name));  // never finishes: nothing to switch to
    }
    if (const std::string* pending = PendingScene(r)) {
        LogIgnoredLoad(name, *pending);
        // The caller follows the load that will happen: the pending one, or,
        // behind a plain load, an operation that is answered by its switch.
        if (!r.asyncLoads.empty()) return r.asyncLoads.front();
        auto follower = std::make_shared<SceneLoading>(*pending);
        r.asyncLoads.push_back(follower);
        return follower;
    }
    auto op = std::make_shared<SceneLoading>(std::string(name));
    r.asyncLoads.push_back(op);
    return op;
}

const std::string& Engine::ActiveScene() { return R().activeScene; }

int Engine::AddSceneListener(std::function<void(const std::string&)> listener) {
    int id = R().nextListenerId++;
    R().sceneListeners.push_back({id, std::move(listener)});
    return id;
}

void Engine::RemoveSceneListener(int id) {
    std::erase_if(R().sceneListeners, [id](const SceneListener& l) { return l.id == id; });
}

void Engine::RegisterTemplate(std::string name, std::function<SceneObject*()> builder) {
    TemplateRegistry()[std::move(name)] = std::move(builder);
}

std::optional<Template> Engine::LoadResource(std::string_view name) {
    auto it = TemplateRegistry().find(name);
    if (it == TemplateRegistry().end()) return std::nullopt;
    return Template(it->first, it->second);
}

// ---------------------------------------------------------------- the loop

void Engine::SetFixedStep(double seconds) {
    int64_t ticks = SecondsToTicks(seconds);
    R().stepTicks = ticks > 0 ? ticks : 1;
}

double Engine::FixedStep() { return static_cast<double>(R().stepTicks) / TicksPerSecond; }

void Engine::SetContactPhase(std::function<void()> phase) { ContactPhase() = std::move(phase); }

void Engine::Step() {
    Runtime& r = R();
    // Time at the start of frame k is (k - 1) steps: the first frame runs at 0.
    int64_t gameStep = static_cast<int64_t>(std::llround(static_cast<double>(r.stepTicks) * r.timeScale));
    if (r.frame > 0) {
        r.realTicks += r.stepTicks;
        r.gameTicks += gameStep;
    }
    r.deltaTicks = gameStep;
    ++r.frame;
    r.inFrame = true;

    r.startingNow.swap(r.pendingStart);
    for (Component* c : r.startingNow) {
        c->startQueued_ = false;
        if (c->dead_ || c->started_ || !c->live_) continue;
        c->started_ = true;
        c->Start();
        if (c->dead_) continue;
        if (UpdateBatch* batch = c->pool_ ? ComponentPool::At(c->pool_).batch() : nullptr) batch->items.push_back(c);
    }
    r.startingNow.clear();

    for (UpdateBatch* b : Batches())
        if (!b->items.empty()) b->run(b->items);

    RunRoutines();
    RunTimers();
    if (ContactPhase()) ContactPhase()();

    FlushDestroyed();
    ProcessSceneLoads();
    r.inFrame = false;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

int64_t Engine::GameTicks() { return R().gameTicks; }
int64_t Engine::RealTicks() { return R().realTicks; }
int64_t Engine::DeltaTicks() { return R().deltaTicks; }
int Engine::Frame() { return R().frame; }
bool Engine::InFrame() { return R().inFrame; }
float Engine::TimeScale() { return R().timeScale; }
void Engine::SetTimeScale(float scale) { R().timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0f; }

void Engine::Reset() {
    Runtime& r = R();
    for (RoutineSlot& s : r.routines)
        if (s.handle) s.handle.destroy();
    r.routines.clear();
    r.routineExtras.clear();
    r.deadRoutines = 0;
    r.timers.clear();
    r.deadTimers = 0;
    r.pendingStart.clear();
    r.startingNow.clear();
    for (UpdateBatch* b : Batches()) b->items.clear();
    r.batches.clear();
    ++r.epoch;
    r.destroyObjects.clear();
    r.destroyComponents.clear();
    r.built.clear();
    r.buildDepth = 0;
    r.objects.clear();
    // Children first, so no object outlives the one that holds it.
    while (!r.owned.empty()) r.owned.pop_back();
    NoteRestructured();
    r.activeScene.clear();
    r.pendingLoad.reset();
    r.asyncLoads.clear();
    r.sceneListeners.clear();
    r.stepTicks = TicksPerSecond / 60;
    r.gameTicks = r.realTicks = r.deltaTicks = 0;
    r.frame = 0;
    r.inFrame = false;
    r.timeScale = 1.0f;
}

}  // namespace engine
