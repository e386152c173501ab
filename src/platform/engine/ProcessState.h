#pragma once
// Process-lifetime state (singletons, class-wide counters) registers a reset
// hook here, so a test or a console run can start from a fresh process's state.
#include <functional>

namespace engine {

class ProcessState {
public:
    // Hooks run in registration order. Register from a static initializer in
    // the file that owns the state: the hook is linked in whenever the state is.
    static void OnReset(std::function<void()> hook);
    static void ResetAll();
};

// Declares a reset hook at namespace scope: ZT_ON_PROCESS_RESET(Name) { ... }
#define ZT_ON_PROCESS_RESET(Name)                                                    \
    static void Name##_reset_fn();                                                   \
    namespace {                                                                      \
    const bool Name##_reset_registered = (::engine::ProcessState::OnReset(&Name##_reset_fn), true); \
    }                                                                                \
    static void Name##_reset_fn()

}  // namespace engine
