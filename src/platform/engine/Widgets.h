#pragma once
// UI widgets as components. Each has a rectangle on the 1280 x 720 canvas; the
// window front end draws them, headless keeps every value.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Operations.h"

namespace engine {

class SceneObject;

constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;

struct CanvasRect {
    float x = 0, y = 0, width = 0, height = 0;  // top-left origin, canvas units
    bool operator==(const CanvasRect&) const = default;
};

// A widget's object moves it on the canvas: the drawn rectangle is `rect`
// shifted by the local positions of its object and of the ancestors above it up
// to the first object of the 3D scene (one with a Shape), x to the right and y
// up, in canvas units. Controls held by a character do not follow it around,
// and a slide that moves a dialog's object moves the dialog.
class Widget : public Component {
public:
    CanvasRect rect;
    CanvasRect ScreenRect() const;
};

// A text by its keys in the game's text tables ({name} places filled from
// `values`): `text` always holds it in English, which the game, the console
// and the bot read; a drawing in another language shows the keys' words
// there (platform/text/Texts.h). A text written since without its keys
// (`text` no longer what the keys gave) is shown as written.
using TextValues = std::vector<std::pair<std::string, std::string>>;

class Text : public Widget {
public:
    std::string text;
    Color color = Color::White();
    int fontSize = 28;
    std::vector<std::string> keys;  // their words joined by a space
    TextValues values;
    std::string keyedText;  // what the keys gave in English
};

class Image : public Widget {
public:
    std::string sprite;
    Color color = Color::White();
    float fillAmount() const { return fill_; }
    void SetFillAmount(float value);  // the bar shows 0..1 whatever it is given

private:
    float fill_ = 1.0f;
};

class Slider : public Widget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value() const { return value_; }
    void SetValue(float v);  // clamped to minValue..maxValue

private:
    float value_ = 0.0f;
};

class SceneObject;

// Pressing hides the objects in `hide`, shows those in `show` (a panel's open
// and close buttons), then calls the bound public operation
// ("MainMenu.PlayBtn") with its arguments.
class Button : public Widget {
public:
    bool interactable = true;
    std::string operation;
    std::vector<OpValue> arguments;
    // Objects the press shows (true) or hides (false) before the operation
    // runs: the dialogs a button opens and closes are the scene's bindings.
    std::vector<std::pair<Ref<SceneObject>, bool>> setsActive;
    Color color = Color::White();
    // False (and nothing happens) when the button is not interactable.
    OpResult Press();
};

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// A dialog, panel or ad that takes the canvas's input while it shows: its
// object and everything below it are one layer. The active layers stack by
// kind, and within a kind the one shown last lies on top; only the top one
// takes the pointer and the keys, the layers under it and everything outside
// them take none.
class ModalLayer : public Component {
public:
    enum class Kind {
        Guide,   // a level's own panel over live play (the tutorial): a pause may open over it
        Dialog,  // pause, help, settings, a question: the back key presses its back button
        Result,  // a result, a loss, a loading screen: nothing opens over it, no pause
        Ad,      // an interstitial, a rewarded video, the consent dialog: over everything, no pause
    };
    Kind kind = Kind::Dialog;
    Ref<Button> defaultButton;  // what Enter, Space and a pad's A press; none when null
    Ref<Button> backButton;     // what the back key (Escape, a pad's B) presses; none when null
    // A strip without buttons that goes with a result (the loss reason under the failed
    // dialog's buttons): drawn over the other layers of its kind, whenever it was shown.
    bool notice = false;
    // Larger for a layer shown later; every showing takes a fresh number.
    uint64_t shownOrder() const { return shownOrder_; }
    void OnEnable() override;
    static void ResetForNewProcess();  // the numbering starts again

private:
    uint64_t shownOrder_ = 0;
};

// Widgets below it are the level's heads-up display (crosshair, minimap, pause
// button, health bar): they are not drawn and take no input while any modal
// layer shows.
class HudLayer : public Component {};

// A drawable primitive for an object of the 3D scene.
class Shape : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Plane };
    Kind kind = Kind::Box;
    Vec3 size{1, 1, 1};
    Color color = Color::White();
    bool visible = true;
    // What its surface is made of ("grass", "dirt", "asphalt", "brick",
    // "wood", "metal", "concrete", ...), for a renderer that draws surfaces;
    // empty: the colour alone. The colour stays what it is drawn with otherwise.
    std::string material;
};

// A place's light: the sun, the sky and the fog the first active one in the
// scenes gives whoever draws them. Without one the drawing keeps its own.
class SceneLight : public Component {
public:
    Vec3 sunDirection{0.35f, 0.8f, -0.45f};  // toward the sun
    Color sunColor{0.85f, 0.8f, 0.7f};
    Color ambient{0.38f, 0.4f, 0.46f};
    Color horizon{0.62f, 0.64f, 0.6f};  // also the fog's colour
    Color zenith{0.2f, 0.3f, 0.45f};
    float fogStart = 25.0f;  // metres from the eye where the fog begins
    float fogEnd = 110.0f;   // and where nothing is seen through it
    float hour = 12.0f;      // time of day, 0 to 24: for whoever draws night lights
    bool night = false;      // dark: the lamps and the player's torch light the place
};

// A lamp's light, for whoever draws: it lights what stands within `reach`
// metres of its object, fading to nothing there. Only drawn: nothing the game
// computes looks at it.
class PointLight : public Component {
public:
    Color color{1.0f, 0.85f, 0.6f};
    float reach = 14.0f;
};

}  // namespace engine
