#pragma once
namespace content {

// The splash scene: logo, the start-up component, the reminder notifications,
// then the main menu.
void RegisterSplashScene();

}  // namespace content
