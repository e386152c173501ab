#pragma once
// The engine runtime: scene objects, the frame loop, scenes and templates,
// look-ups, game and real time. One runtime per process; its state is reset
// with the process state (ProcessState::ResetAll).
//
// A frame: pending Starts -> Update of every enabled component on an active
// object (batched by type) -> routines that are due -> repeating calls that are
// due -> contacts -> end of frame: destructions, then a requested scene switch.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class SceneObject;

// A pending asynchronous scene load. Progress starts at 0, rises every frame,
// reads 0.9 once the scene is ready, and the switch follows at the next frame's end.
class SceneLoading {
public:
    explicit SceneLoading(std::string scene) : sceneName(std::move(scene)) {}
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string sceneName;

private:
    friend class Engine;
    int steps_ = 0;
    float progress_ = 0;
    bool done_ = false;
};

// A template: a builder that creates one root object (with children and
// components) inside a build scope. Copies are placed by Engine::Clone.
struct Template {
    std::string name;
    std::function<SceneObject*()> build;
    Template() = default;
    Template(std::string n, std::function<SceneObject*()> b) : name(std::move(n)), build(std::move(b)) {}
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Engine {
public:
    static constexpr int64_t TicksPerSecond = 7'257'600'000;  // 1/60, 1/50, 1/144 ... are whole ticks

    // Objects. Created active; inside a build scope their components wake when the scope closes.
    static SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    static void KeepAcrossScenes(SceneObject* object);
    // Null (and an error line) when the template is empty.
    static SceneObject* Clone(const Template& original, Vec3 position, Quat rotation, SceneObject* parent = nullptr);

    // Build scopes nest; the outermost one wakes every object created in it, in creation order.
    static void BeginBuild();
    static void EndBuild();

    // Look-ups over the active objects, in creation order.
    static SceneObject* FindTagged(std::string_view tag);
    static SceneObject* Find(std::string_view name);
    template <class T>
    static T* FindFirst(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindAll(bool includeInactive = false);
    static const std::vector<SceneObject*>& Objects();
    // Changes whenever an object is created or removed, gains or loses a
    // component, moves to another parent or is kept across scenes (never
    // for a move, a flag or a value): what was worked out from the objects'
    // make-up stays true while it reads the same. Never repeats in a process.
    static uint64_t StructureRevision();

    // Scenes registered by name. A plain load switches at the end of the frame
    // (at once between frames). While a load is pending every further request
    // is ignored with an info line: LoadScene returns false, LoadSceneInBackground the
    // operation that follows the pending load; exactly one switch happens.
    static void RegisterScene(std::string name, std::function<void()> builder);
    static bool HasScene(std::string_view name);
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<SceneLoading> LoadSceneInBackground(std::string_view name);
    static const std::string& ActiveScene();
    static int AddSceneListener(std::function<void(const std::string&)> listener);
    static void RemoveSceneListener(int id);

    // Templates loadable by name.
    static void RegisterTemplate(std::string name, std::function<SceneObject*()> builder);
    static std::optional<Template> LoadResource(std::string_view name);

    // The loop. Headless runs use a fixed step.
    static void SetFixedStep(double seconds);
    static double FixedStep();
    static void Step();
    static void RunFrames(int count);
    static void SetContactPhase(std::function<void()> phase);

    // Time. Ticks are exact; the game sees float seconds converted from them.
    static int64_t GameTicks();
    static int64_t RealTicks();
    static int64_t DeltaTicks();
    static int Frame();  // frames stepped so far; 1 during the first frame
    static bool InFrame();  // inside Step (any phase); false between frames
    static float TimeScale();
    static void SetTimeScale(float scale);

    // Drops every object, routine, call and pending load without running game
    // callbacks; time, frame count and time scale go back to a fresh process's.
    static void Reset();

private:
    friend class Component;
    friend class SceneObject;
    static void Wake(SceneObject* object);
    static void ComponentBecameLive(Component* c);
    static void ComponentLeftLive(Component* c, bool stopRoutines);
    static void StartRoutineFor(Component* owner, Routine routine);
    static void StopRoutinesOf(Component* owner);
    static void AddTimer(Component* owner, std::function<void()> fn, double delay, double period);
    static void CancelTimersOf(Component* owner);
    static bool InBuild();
    static void NoteCreated(SceneObject* object);
    static void NoteRestructured();
    static void RunRoutines();
    static void RunTimers();
    static void FlushDestroyed();
    static void SwitchScene(const std::string& name);
    static void ReportUnboundButtons(const std::string& scene);
    static void ProcessSceneLoads();
};

class BuildScope {
public:
    BuildScope() { Engine::BeginBuild(); }
    ~BuildScope() { Engine::EndBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine

#include "platform/engine/SceneObject.h"

namespace engine {

template <class T>
T* Engine::FindFirst(bool includeInactive) {
    for (SceneObject* o : Objects()) {
        if (!includeInactive && !o->activeInTree()) continue;
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) {
    std::vector<T*> found;
    for (SceneObject* o : Objects()) {
        if (!includeInactive && !o->activeInTree()) continue;
        for (auto& c : o->components())
            if (auto* t = Component::Cast<T>(c.get())) found.push_back(t);
    }
    return found;
}

}  // namespace engine
