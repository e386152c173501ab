/*
 * Keeps an ordered list of named reset hooks, filled by OnReset and run front to back by ResetAll.
 */
#include "platform/engine/ProcessState.h"

#include <utility>

namespace engine {
namespace {
struct Hook {
    std::string name;
    std::function<void()> run;
};

std::vector<Hook>& Hooks() {
    static std::vector<Hook> hooks;
    return hooks;
}
}  // namespace

void ProcessState::OnReset(std::string name, std::function<void()> hook) {
    for (Hook& h : Hooks())
        if (h.name == name) {
            // Replacing only the function keeps the hook's position, so registering again cannot
            // change the order in which resets run.
            h.run = std::move(hook);
            return;
        }
    Hooks().push_back({std::move(name), std::move(hook)});
}

void ProcessState::ResetAll() {
    for (auto& hook : Hooks()) hook.run();
}

std::vector<std::string> ProcessState::Names() {
    std::vector<std::string> names;
    for (const Hook& h : Hooks()) names.push_back(h.name);
    return names;
}

}  // namespace engine
