// Per-frame dispatch and routine resumes of the engine runtime, beside a plain
// loop over a contiguous array doing the same work. The update pass runs at
// 10,000 and 100,000 components: at the larger count the components no
// longer fit the caches, and the pass is as quick as its memory layout lets
// it be; the plain loop at the same count is the floor.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "AllocationCounter.h"

#include <atomic>
#include <coroutine>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ProcessState.h"

namespace {

using namespace engine;

constexpr int kComponents = 10'000;
float sink = 0;

template <int K>
struct Worker : Component {
    float value = static_cast<float>(K);
    void Update() override { sink += value * 0.5f + 1.0f; }
};

void BuildMixed(int count) {
    app::RegisterGameContent();
    ProcessState::ResetAll();
    Engine::RegisterScene("Bench", [count] {
        for (int i = 0; i < count; ++i) {
            SceneObject* o = Engine::CreateObject("W");
            switch (i % 4) {
                case 0: o->AddComponent<Worker<0>>(); break;
                case 1: o->AddComponent<Worker<1>>(); break;
                case 2: o->AddComponent<Worker<2>>(); break;
                default: o->AddComponent<Worker<3>>(); break;
            }
        }
    });
    Engine::LoadScene("Bench");
    Engine::RunFrames(2);  // past the Start calls: every frame from here is steady
}

void BM_DispatchFourTypesInterleaved(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BuildMixed(count);
    long before = benchsupport::Allocations();
    long frames = 0;
    for (auto _ : state) {
        Engine::Step();
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    const long allocations = benchsupport::Allocations() - before;  // before the counters' table allocates
    state.counters["per_component"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    app::RegisterGameContent();
    ProcessState::ResetAll();
}
BENCHMARK(BM_DispatchFourTypesInterleaved)->Arg(kComponents)->Arg(10 * kComponents);

void BM_PlainLoopSameWork(benchmark::State& state) {
    struct Item {
        float value;
        int kind;
    };
    const int count = static_cast<int>(state.range(0));
    std::vector<Item> items(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) items[static_cast<size_t>(i)] = {static_cast<float>(i % 4), i % 4};
    for (auto _ : state) {
        for (const Item& it : items) sink += it.value * 0.5f + 1.0f;
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sink);
    state.counters["per_component"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoopSameWork)->Arg(kComponents)->Arg(10 * kComponents);

long resumed = 0;
Routine Waiter() {
    for (;;) {
        co_await NextFrame();
        ++resumed;
    }
}

struct Owner : Component {};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    app::RegisterGameContent();
    ProcessState::ResetAll();
    Engine::RegisterScene("Routines", [] { Engine::CreateObject("Owner")->AddComponent<Owner>(); });
    Engine::LoadScene("Routines");
    Owner* owner = Engine::FindFirst<Owner>();
    for (int i = 0; i < kComponents; ++i) owner->StartRoutine(Waiter());
    Engine::RunFrames(2);
    long before = benchsupport::Allocations();
    long frames = 0;
    for (auto _ : state) {
        Engine::Step();
        ++frames;
    }
    benchmark::DoNotOptimize(resumed);
    const long allocations = benchsupport::Allocations() - before;  // before the counters' table allocates
    state.counters["per_resume"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    app::RegisterGameContent();
    ProcessState::ResetAll();
}
BENCHMARK(BM_ResumeWaitingRoutines);

// The floor for the figure above: the same number of coroutines, each adding
// one and suspending, resumed straight from a list with no engine around them.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::abort(); }
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareWaiter() {
    for (;;) {
        co_await std::suspend_always{};
        ++resumed;
    }
}

void BM_BareResume(benchmark::State& state) {
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (int i = 0; i < kComponents; ++i) handles.push_back(BareWaiter().handle);
    for (auto h : handles) h.resume();  // to the first suspension, as a started routine is
    for (auto _ : state)
        for (auto h : handles) h.resume();
    benchmark::DoNotOptimize(resumed);
    state.counters["per_resume"] =
        benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    for (auto h : handles) h.destroy();
}
BENCHMARK(BM_BareResume);

}  // namespace
