/*
 * Passes each platform event on to one process-wide listener list, in the order the listeners were
 * added.
 */
#include "platform/engine/Events.h"

#include "platform/engine/ListenerList.h"

namespace engine {
namespace {
ListenerList<Events::Listener>& Listeners() {
    static ListenerList<Events::Listener> listeners;
    return listeners;
}
}  // namespace

// Ids go on counting, so an id from before cannot remove a later listener.
void Events::ResetForNewProcess() { Listeners().Clear(); }

void Events::Emit(std::string_view kind, std::string_view detail) { Listeners().Call(kind, detail); }

int Events::AddListener(Listener listener) { return Listeners().Add(std::move(listener)); }

void Events::RemoveListener(int id) { Listeners().Remove(id); }

}  // namespace engine
