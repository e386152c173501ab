#include "content/Tutorial.h"

#include <string>

#include "content/Builders.h"
#include "content/Slides.h"
#include "level/GameTutorial.h"
#include "menus/DeviceWords.h"

namespace content {

namespace {

// One panel, read in slow motion before the first zombie is near: a panel that came up later would
// cover the crosshair while the pack closes in and take the click that should have been a shot.
constexpr CanvasRect kFrame{200, 50, 880, 480};

// Each paragraph's text keys for mouse and keys, for a game controller and for touch (the keys' words
// where a device has none of its own), and the height it is given in the panel.
struct Paragraph {
    const char* keys;
    const char* pad;
    const char* touch;
    float height;
};

const Paragraph kParagraphs[] = {
    {.keys = "tutorial.1.keys", .pad = "tutorial.1.pad", .touch = "tutorial.1.touch", .height = 96},
    {.keys = "tutorial.2.keys", .pad = "tutorial.2.pad", .touch = "tutorial.2.touch", .height = 140},
    {.keys = "tutorial.3", .pad = nullptr, .touch = nullptr, .height = 96},
};

}  // namespace

void AddTutorial(SceneObject* levelRoot) {
    SceneObject* holder = Object("GameTutorial", levelRoot);
    auto* tutorial = holder->AddComponent<GameTutorial>();

    // The frame the tutorial shows and hides with its panel. Its backdrop is drawn by the panel,
    // which is a layer: a loss or a pause that comes over the panel hides the frame too.
    SceneObject* frame = Object("MsgPanel", holder);
    frame->SetActive(false);
    SlideIn(frame, kFromAbove);
    tutorial->MsgPanel = frame;

    SceneObject* panel = Object("Instruction1", holder);
    auto* backdrop = panel->AddComponent<engine::Image>();
    backdrop->rect = kFrame;
    backdrop->color = Color(0.05f, 0.08f, 0.05f, 0.85f);
    float top = kFrame.y + 24;
    int number = 1;
    for (const Paragraph& words : kParagraphs) {
        engine::Text* message = Label("InstructionMsg" + std::to_string(number), panel,
                                      {kFrame.x + 30, top, kFrame.width - 60, words.height}, Words{words.keys},
                                      Color::White(), 28);
        auto* device = message->sceneObject()->AddComponent<DeviceWords>();
        device->keys = {words.keys};
        device->pad = {words.pad ? words.pad : words.keys};
        device->touch = {words.touch ? words.touch : words.keys};
        top += words.height + 12;
        ++number;
    }
    engine::Button* ok =
        PushButton("InstructionOk1", panel, {kFrame.x + kFrame.width / 2 - 90, kFrame.y + kFrame.height - 80, 180, 56},
                   "GameTutorial.ShowInstruction", {1LL}, Words{"tutorial.ok"});
    // The panel takes the pointer and Enter while it shows; the frame behind it is drawn below it.
    Layer(panel, engine::ModalLayer::Kind::Guide, ok);
    panel->SetActive(false);
    SlideIn(panel, kFromAbove);  // in step with the frame, shown with it
    tutorial->Instruction.push_back(panel);
}

}  // namespace content
