#pragma once
// Console commands of the fight: `aim NAME` turns the player's camera to the
// nearest active object named NAME that carries the tag "Flesh"; `shoot NAME`
// aims the same way and fires the weapon in hand once, as the fire button does.
namespace app {

void RegisterCombatCommands();

}  // namespace app
