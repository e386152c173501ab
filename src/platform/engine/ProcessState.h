#pragma once
// Process-lifetime state (singletons, class-wide counters) registers a reset
// hook here, so a test or a console run can start from a fresh process's state.
// Hooks are registered by the owning subsystem's registration step, never by
// a static initializer, so what a reset covers is what the program registered.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class ProcessState {
public:
    // Hooks run in registration order. Registering a name again replaces its
    // hook in place, so a registration step may run more than once.
    static void OnReset(std::string name, std::function<void()> hook);
    static void ResetAll();
    static std::vector<std::string> Names();  // in the order ResetAll runs them
};

}  // namespace engine
