#pragma once
// Small helpers that scene and template builders use to lay out objects and
// widgets. Every widget gets its rectangle on the 1280 x 720 canvas and every
// visible 3D object a shape and colour, so the window front end can draw them.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Operations.h"
#include "platform/engine/Widgets.h"

namespace content {

using engine::CanvasRect;
using engine::Color;
using engine::GameObject;
using engine::Vec3;

GameObject* Object(std::string name, GameObject* parent = nullptr, Vec3 localPosition = {});
// A 3D object with a drawn primitive.
GameObject* Solid(std::string name, engine::Shape::Kind kind, Vec3 size, Color color, Vec3 localPosition = {},
                  GameObject* parent = nullptr);

// Widgets: each on an object of its own, named as the game's field that refers to it.
engine::Text* Label(std::string name, GameObject* parent, CanvasRect rect, std::string text,
                    Color color = Color::White(), int fontSize = 28);
engine::Image* Picture(std::string name, GameObject* parent, CanvasRect rect, std::string sprite,
                       Color color = Color::White());
engine::Slider* Bar(std::string name, GameObject* parent, CanvasRect rect, float minValue, float maxValue,
                    float value);
engine::Button* PushButton(std::string name, GameObject* parent, CanvasRect rect, std::string operation,
                           std::vector<engine::OpValue> arguments = {}, std::string caption = {});
// A full-canvas panel (dialog backdrop) with an optional title text child.
GameObject* Panel(std::string name, GameObject* parent, Color backdrop, std::string title = {});

inline constexpr CanvasRect kFullCanvas{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};

}  // namespace content
