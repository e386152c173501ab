/*
 * Hands the engine a function that builds the start-up screen: a canvas with its pictures and
 * title, and two separate objects that carry components. It captures nothing and makes its objects
 * anew when run.
 */
#include "content/SplashScene.h"

#include "ads/MyNotification.h"
#include "content/Builders.h"
#include "menus/SplashScreen.h"
#include "platform/engine/Engine.h"

namespace content {

namespace {
constexpr float kSplashSeconds = 3.0f;
}

void RegisterSplashScene() {
    engine::Engine::RegisterScene("SplashScreen", [] {
        SceneObject* canvas = Object("Canvas");
        Picture("Background", canvas, kFullCanvas, "splash_background", Color(0.05f, 0.07f, 0.05f));
        // The logo ends at y 460 and the title starts at 480, so the two do not overlap.
        Picture("Logo", canvas, {440, 160, 400, 300}, "zombietown_logo", Color(0.55f, 0.8f, 0.35f));
        Label("Title", canvas, {340, 480, 600, 80}, Words{"game.title"}, Color(0.8f, 0.1f, 0.1f), 64);
        auto* splash = Object("SplashScreen")->AddComponent<SplashScreen>();
        splash->WaitTime = kSplashSeconds;
        splash->NextScene = Scenes::MainMenu;
        // The first scene of every run places the reminder notifications once per save record.
        Object("MyNotification")->AddComponent<MyNotification>();
    });
}

}  // namespace content
