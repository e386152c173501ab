#pragma once
namespace content {

// The level map: twenty level buttons on two pages of ten, their locks and
// rings, the page arrows, back and play, and the loading screen.
void RegisterLevelSelectionScene();

}  // namespace content
