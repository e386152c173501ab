#include "content/Tutorial.h"

#include <string>

#include "content/Builders.h"
#include "content/Slides.h"
#include "level/GameTutorial.h"

namespace content {

namespace {

constexpr CanvasRect kFrame{320, 150, 640, 250};

const char* const kInstructions[] = {
    "Drag to look around and walk with the left stick. The zombies are already on their way.",
    ("Put the crosshair on a zombie and press the fire button. With AUTO on, the gun fires by itself while the "
     "crosshair is red. A head-shot kills fastest."),
    "Every zombie you kill is one task, and so is finishing this tutorial. Finish the level's tasks to win it.",
};

}  // namespace

void AddTutorial(SceneObject* levelRoot) {
    SceneObject* holder = Object("GameTutorial", levelRoot);
    auto* tutorial = holder->AddComponent<GameTutorial>();

    SceneObject* frame = Object("MsgPanel", holder);
    auto* backdrop = frame->AddComponent<engine::Image>();
    backdrop->rect = kFrame;
    backdrop->color = Color(0.05f, 0.08f, 0.05f, 0.85f);
    frame->SetActive(false);
    SlideIn(frame, kFromAbove);
    tutorial->MsgPanel = frame;

    int number = 1;
    for (const char* text : kInstructions) {
        const std::string n = std::to_string(number);
        SceneObject* panel = Object("Instruction" + n, holder);
        Label("InstructionMsg" + n, panel, {kFrame.x + 30, kFrame.y + 30, kFrame.width - 60, 130}, text,
              Color::White(), 28);
        engine::Button* ok =
            PushButton("InstructionOk" + n, panel, {kFrame.x + kFrame.width / 2 - 90, kFrame.y + 170, 180, 56},
                       "GameTutorial.ShowInstruction", {static_cast<long long>(number)}, "GOT IT");
        // The panel takes the pointer and Enter while it shows; the frame behind it is drawn below it.
        Layer(panel, engine::ModalLayer::Kind::Guide, ok);
        panel->SetActive(false);
        SlideIn(panel, kFromAbove);  // in step with the frame, shown with it
        tutorial->Instruction.push_back(panel);
        ++number;
    }
}

}  // namespace content
