#include "platform/engine/RegisterEngine.h"

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Events.h"
#include "platform/engine/ProcessState.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Widgets.h"
#include "platform/engine/physics/Physics.h"

namespace engine {

void RegisterEngine() {
    // The runtime first: dropping its objects takes their colliders out of the
    // world before the world itself is replaced.
    ProcessState::OnReset("Engine", &Engine::Reset);
    ProcessState::OnReset("Physics", &Physics::ResetForNewProcess);
    ProcessState::OnReset("Events", &Events::ResetForNewProcess);
    ProcessState::OnReset("Audio", &AudioListener::ResetForNewProcess);
    ProcessState::OnReset("Random", &Random::ResetForNewProcess);
    ProcessState::OnReset("ModalLayer", &ModalLayer::ResetForNewProcess);
    Engine::SetContactPhase([] { Physics::Simulate(Time::deltaTime()); });
}

}  // namespace engine
