/*
 * Lays out the briefing scene and registers its builder under the name "CutScenZombie". When the
 * scene is built, a typewriter component goes on the empty briefing text with a default message,
 * the skip button is tied to the manager's operation by name, and a hidden loading panel is handed
 * to the manager.
 */
#include "content/CutSceneScene.h"

#include "content/Builders.h"
#include "menus/CutScenManagerScripts.h"
#include "menus/TypeWriter.h"
#include "platform/engine/Engine.h"
#include "platform/text/Texts.h"

namespace content {

namespace {

// Quick enough that the longest briefing is typed well inside the cut-scene's 52 seconds.
constexpr float kLetterPause = 0.05f;
constexpr Color kBackdrop{0.02f, 0.02f, 0.03f, 1.0f};

void BuildCutScene() {
    SceneObject* canvas = Object("Canvas");
    Picture("Background", canvas, kFullCanvas, "briefing_map", kBackdrop);
    Label("Title", canvas, {340, 60, 600, 72}, Words{"briefing.title"}, Color(0.8f, 0.1f, 0.1f), 52);

    engine::Text* text = Label("Briefing", canvas, {190, 200, 900, 300}, "", Color(0.7f, 1.0f, 0.7f), 34);
    auto* typer = text->sceneObject()->AddComponent<TypeWriter>();
    typer->letterPause = kLetterPause;
    typer->message = platform::Texts::English("briefing.other");
    typer->messageKey = "briefing.other";

    auto* cut = Object("CutScenManagerScripts")->AddComponent<CutScenManagerScripts>();
    PushButton("SkipButton", canvas, {1040, 620, 200, 72}, "CutScenManagerScripts.skip", {}, Words{"briefing.skip"});
    SceneObject* loading = Panel("LoadingPanel", nullptr, Color(0, 0, 0, 0.85f), Words{"common.loading"});
    // Panel has made this a dialog layer; here the kind becomes Result and, with no buttons given,
    // both button pointers are null.
    Layer(loading, engine::ModalLayer::Kind::Result);
    loading->SetActive(false);
    cut->LoadingPanel = loading;
}

}  // namespace

void RegisterCutSceneScene() { engine::Engine::RegisterScene("CutScenZombie", BuildCutScene); }

}  // namespace content
