#pragma once
namespace content {

// The splash scene: logo, the start-up component, then the main menu.
void RegisterSplashScene();

}  // namespace content
