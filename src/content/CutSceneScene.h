#pragma once
namespace content {

// The briefing before a level: the level's message typed letter by letter,
// a skip button, and the loading panel before "GamePlay".
void RegisterCutSceneScene();

}  // namespace content
