#pragma once
namespace content {

// "TestStage": a walled yard with cover and drums where a tester starts the
// player at one of four places to try movement and the guns; reached by name
// (the console's `load TestStage`), never from the menus.
void RegisterTestStageScene();

}  // namespace content
