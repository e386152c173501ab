#pragma once
// Resumable routines: C++20 coroutines owned by a component. A routine runs at
// once up to its first wait; the engine resumes it in the routine phase of a
// later frame when its wait is over. Deactivating or destroying the owner's
// object ends it (its frame is destroyed, it never resumes).
//
// g++ 12 mis-compiles some coroutine forms, so: never co_await inside an if,
// while or switch condition (await into a named local first), never capture in
// a lambda coroutine, and every awaiter has a constructor.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>

namespace engine {

class SceneLoading;

enum class WaitKind : unsigned char { None, NextFrame, GameSeconds, RealSeconds, Until, Load };

class Routine {
public:
    struct promise_type {
        int slot = -1;  // index into the engine's routine table, set when started
        // The wait the routine last suspended on, written by the awaiter and
        // read by the engine once the resume returns.
        WaitKind wait = WaitKind::None;
        double waitSeconds = 0;
        promise_type() = default;
        // Frames come from free lists by size, kept for the process: a routine
        // started again and again (every reload) reuses the frame its last run left.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_{};
};

// The awaitables. Each records its wait in the routine's frame; the engine
// copies it to the routine's slot when the resume returns, so the plain waits
// cost two stores. A condition or a load is kept by the engine beside the slot.
inline void SuspendRoutine(Routine::Handle h, WaitKind kind, double seconds) {
    h.promise().wait = kind;
    h.promise().waitSeconds = seconds;
}
void SuspendRoutineUntil(Routine::Handle h, std::function<bool()> condition);
void SuspendRoutineForLoad(Routine::Handle h, std::shared_ptr<SceneLoading> load);

struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::GameSeconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitForLoad {
    explicit WaitForLoad(std::shared_ptr<SceneLoading> op) : load(std::move(op)) {}
    std::shared_ptr<SceneLoading> load;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
