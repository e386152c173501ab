#include "content/Tutorial.h"

#include <string>

#include "content/Builders.h"
#include "content/Slides.h"
#include "level/GameTutorial.h"
#include "menus/DeviceWords.h"

namespace content {

namespace {

constexpr CanvasRect kFrame{280, 130, 720, 300};

// Each panel's words for mouse and keys, for a game controller and for touch.
struct Instruction {
    const char* keys;
    const char* pad;
    const char* touch;
};

const Instruction kInstructions[] = {
    {.keys = "Move the mouse to look around and walk with {Forward} {Left} {Back} {Right}. The zombies are already "
             "on their way.",
     .pad = "Look around with the right stick and walk with the left stick. The zombies are already on their way.",
     .touch = "Drag to look around and walk with the left stick. The zombies are already on their way."},
    {.keys = "Put the crosshair on a zombie and click the left mouse button to fire. With AUTO on ({AutoFire} "
             "switches it), the gun fires by itself while the crosshair is red. A head-shot kills fastest.",
     .pad = "Put the crosshair on a zombie and pull the right trigger to fire. With AUTO on (the Back button "
            "switches it), the gun fires by itself while the crosshair is red. A head-shot kills fastest.",
     .touch = "Put the crosshair on a zombie and press the fire button. With AUTO on, the gun fires by itself "
              "while the crosshair is red. A head-shot kills fastest."},
    {.keys = "Every zombie you kill is one task, and so is finishing this tutorial. Finish the level's tasks to "
             "win it.",
     .pad = nullptr,
     .touch = nullptr},
};

}  // namespace

void AddTutorial(SceneObject* levelRoot) {
    SceneObject* holder = Object("GameTutorial", levelRoot);
    auto* tutorial = holder->AddComponent<GameTutorial>();

    // The frame the tutorial shows and hides with its panels. Its backdrop is drawn by each
    // panel, which is a layer: a loss or a pause that comes over the panel hides the frame too.
    SceneObject* frame = Object("MsgPanel", holder);
    frame->SetActive(false);
    SlideIn(frame, kFromAbove);
    tutorial->MsgPanel = frame;

    int number = 1;
    for (const Instruction& words : kInstructions) {
        const std::string n = std::to_string(number);
        SceneObject* panel = Object("Instruction" + n, holder);
        auto* backdrop = panel->AddComponent<engine::Image>();
        backdrop->rect = kFrame;
        backdrop->color = Color(0.05f, 0.08f, 0.05f, 0.85f);
        engine::Text* message = Label("InstructionMsg" + n, panel,
                                      {kFrame.x + 30, kFrame.y + 24, kFrame.width - 60, kFrame.height - 120},
                                      words.keys, Color::White(), 28);
        auto* device = message->sceneObject()->AddComponent<DeviceWords>();
        device->keys = words.keys;
        device->pad = words.pad ? words.pad : words.keys;
        device->touch = words.touch ? words.touch : words.keys;
        engine::Button* ok =
            PushButton("InstructionOk" + n, panel,
                       {kFrame.x + kFrame.width / 2 - 90, kFrame.y + kFrame.height - 80, 180, 56},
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
