#pragma once
// The GamePlay scene: the level controller on the object tagged
// "GameController", the "SFXController" sounds, the HUD and the in-game
// dialogs, the eight playable characters and every level of the game.
namespace content {

void RegisterGamePlayScene();

}  // namespace content
