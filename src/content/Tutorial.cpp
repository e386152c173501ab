#include "content/Tutorial.h"

#include <string>

#include "content/Builders.h"
#include "content/Slides.h"
#include "level/GameTutorial.h"
#include "menus/DeviceWords.h"

namespace content {

namespace {

constexpr CanvasRect kFrame{280, 130, 720, 300};

// Each panel's text keys for mouse and keys, for a game controller and for touch (the keys' words where
// a device has none of its own).
struct Instruction {
    const char* keys;
    const char* pad;
    const char* touch;
};

const Instruction kInstructions[] = {
    {.keys = "tutorial.1.keys", .pad = "tutorial.1.pad", .touch = "tutorial.1.touch"},
    {.keys = "tutorial.2.keys", .pad = "tutorial.2.pad", .touch = "tutorial.2.touch"},
    {.keys = "tutorial.3", .pad = nullptr, .touch = nullptr},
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
                                      Words{words.keys}, Color::White(), 28);
        auto* device = message->sceneObject()->AddComponent<DeviceWords>();
        device->keys = {words.keys};
        device->pad = {words.pad ? words.pad : words.keys};
        device->touch = {words.touch ? words.touch : words.keys};
        engine::Button* ok =
            PushButton("InstructionOk" + n, panel,
                       {kFrame.x + kFrame.width / 2 - 90, kFrame.y + kFrame.height - 80, 180, 56},
                       "GameTutorial.ShowInstruction", {static_cast<long long>(number)}, Words{"tutorial.ok"});
        // The panel takes the pointer and Enter while it shows; the frame behind it is drawn below it.
        Layer(panel, engine::ModalLayer::Kind::Guide, ok);
        panel->SetActive(false);
        SlideIn(panel, kFromAbove);  // in step with the frame, shown with it
        tutorial->Instruction.push_back(panel);
        ++number;
    }
}

}  // namespace content
