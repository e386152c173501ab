#pragma once
// Small helpers that scene and template builders use to lay out objects and
// widgets. Every widget gets its rectangle on the 1280 x 720 canvas and every
// visible 3D object a shape and colour, so the window front end can draw them.
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Widgets.h"

namespace content {

using engine::CanvasRect;
using engine::Color;
using engine::SceneObject;
using engine::Vec3;

SceneObject* Object(std::string name, SceneObject* parent = nullptr, Vec3 position = {});
// A 3D object with a drawn primitive.
SceneObject* Solid(std::string name, engine::Shape::Kind kind, Vec3 size, Color color, Vec3 position = {},
                  SceneObject* parent = nullptr);

// Words on screen by their key in text/en.json (platform/text/Texts.h): the widget holds the English, a
// drawing in another language shows that language's words.
struct Words {
    std::string key;
};

// Widgets: each on an object of its own, named as the game's field that refers to it. A text given as a
// string is no words of a language: a number, a sign, a value filled in as the game goes.
engine::Text* Label(std::string name, SceneObject* parent, CanvasRect rect, std::string text,
                    Color color = Color::White(), int fontSize = 28);
engine::Text* Label(std::string name, SceneObject* parent, CanvasRect rect, Words words,
                    Color color = Color::White(), int fontSize = 28);
engine::Image* Picture(std::string name, SceneObject* parent, CanvasRect rect, std::string sprite,
                       Color color = Color::White());
engine::Slider* Bar(std::string name, SceneObject* parent, CanvasRect rect, float minValue, float maxValue,
                    float value);
engine::Button* PushButton(std::string name, SceneObject* parent, CanvasRect rect, std::string operation,
                           std::vector<engine::OpValue> arguments = {}, std::string caption = {});
engine::Button* PushButton(std::string name, SceneObject* parent, CanvasRect rect, std::string operation,
                           std::vector<engine::OpValue> arguments, Words caption);
// A full-canvas panel (dialog backdrop) with an optional title text child; it is a modal layer, a dialog
// until Layer says otherwise.
SceneObject* Panel(std::string name, SceneObject* parent, Color backdrop, Words title = {});
SceneObject* Panel(std::string name, SceneObject* parent, Color backdrop, std::string title);
// Makes `object` a modal layer of `kind` (or sets the one it is): what Enter and the back key press on it.
engine::ModalLayer* Layer(SceneObject* object, engine::ModalLayer::Kind kind, engine::Button* defaultButton = nullptr,
                          engine::Button* backButton = nullptr);

inline constexpr CanvasRect kFullCanvas{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};

}  // namespace content
