#include "platform/engine/Events.h"

#include <vector>

#include "platform/engine/ProcessState.h"

namespace engine {
namespace {
struct Entry {
    int id;
    Events::Listener fn;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}
int nextId = 1;
}  // namespace

ZT_ON_PROCESS_RESET(PlatformEvents) { Listeners().clear(); }

void Events::Emit(std::string_view kind, std::string_view detail) {
    auto snapshot = Listeners();
    for (auto& e : snapshot) e.fn(kind, detail);
}

int Events::AddListener(Listener listener) {
    int id = nextId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void Events::RemoveListener(int id) {
    std::erase_if(Listeners(), [id](const Entry& e) { return e.id == id; });
}

}  // namespace engine
