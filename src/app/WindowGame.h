#pragma once
// The windowed game, one drawn frame at a time: SDL's events into the input
// frame, the engine at its fixed step as real time owes it, the scene drawn
// and presented. RunWindow loops over it; tests drive it frame by frame with
// events of their own.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Console.h"
#include "platform/engine/Audio.h"
#include "platform/present/DrawView.h"
#include "platform/present/SoundCaptions.h"

namespace frontend {
class InputMapper;
}
namespace platform {
struct InputFrame;
}

namespace app {

// What the view shows for this input: the field of view from the settings, the touch controls once a touch is seen.
present::ViewCollector::Options ViewOptions(const platform::InputFrame& in);
// A play heard for the captions, against the player's camera as it is now; nothing while they are off.
void HearForCaptions(present::SoundCaptions& captions, const engine::AudioClip& clip, engine::Vec3 at, bool placed);
// Into a collected view: the player's text size on the HUD's texts and, with captions on, their
// lines (drawn from `extra`, which keeps them until the next frame).
void ShowOptions(present::DrawView& view, present::SoundCaptions& captions, std::vector<present::DrawWidget>& extra);
// One engine step with the input gathered so far (held keys from `mapper` where there is one, or what
// `driver` writes in their place); this step's edges are then used up.
void StepWithInput(frontend::InputMapper* mapper, bool captured,
                   const std::function<void(platform::InputFrame&)>& driver = {});

class WindowGame {
public:
    explicit WindowGame(const ConsoleOptions& game);
    ~WindowGame();  // closes the window and SDL
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // SDL, the window, and the first scene built and drawn. False with the
    // reason where there is no display (SDL's offscreen and dummy drivers count
    // as none), or where there is one but the game cannot run on it
    // (displayFound(): no OpenGL 3.3 core or ES 3.0 context).
    bool Open(std::string& why);
    bool displayFound() const { return displayFound_; }
    // One drawn frame: the events waiting, then the engine steps real time owes
    // (or exactly `steps`, for a test), then the view drawn and presented. With
    // no `steps` it also waits out the rest of the display's frame where vsync does not.
    void Frame(std::optional<int> steps = std::nullopt);
    bool quit() const;
    // Something other than the player at the controls (the autoplay bot): run
    // before every engine step to write that step's input. While it is set the
    // mouse, keys and pads do not steer the game (closing the window and the
    // fullscreen keys still work) and losing focus does not pause it.
    void SetDriver(std::function<void(platform::InputFrame&)> beforeStep);
    int64_t steps() const;
    bool mouseCaptured() const;
    // A canvas point in window coordinates, where a click lands on it.
    void CanvasToWindow(float canvasX, float canvasY, int& windowX, int& windowY) const;

private:
    struct Parts;
    ConsoleOptions options_;
    std::unique_ptr<Parts> parts_;
    bool displayFound_ = false;
};

}  // namespace app
