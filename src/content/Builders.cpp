/*
 * Creates scene objects and widgets in one call each, so that scene builders can state what is on
 * screen and where. New objects come from Object, which makes the engine object under its parent;
 * the other helpers add components to it, fill in their fields and return the widget, or the
 * object for solids and panels. The Words overloads follow the same steps and set the text by key.
 * Layer works on an object that exists already.
 */
#include "content/Builders.h"

#include "platform/engine/Engine.h"
#include "platform/text/Texts.h"

namespace content {

SceneObject* Object(std::string name, SceneObject* parent, Vec3 position) {
    SceneObject* o = engine::Engine::CreateObject(std::move(name), parent);
    o->position = position;
    return o;
}

SceneObject* Solid(std::string name, engine::Shape::Kind kind, Vec3 size, Color color, Vec3 position,
                  SceneObject* parent) {
    SceneObject* o = Object(std::move(name), parent, position);
    auto* shape = o->AddComponent<engine::Shape>();
    shape->kind = kind;
    shape->size = size;
    shape->color = color;
    return o;
}

engine::Text* Label(std::string name, SceneObject* parent, CanvasRect rect, std::string text, Color color,
                    int fontSize) {
    auto* t = Object(std::move(name), parent)->AddComponent<engine::Text>();
    t->rect = rect;
    t->text = std::move(text);
    t->color = color;
    t->fontSize = fontSize;
    return t;
}

// The text starts empty and Texts::Set then fills it from the key, so the key stays the only
// source of the words.
engine::Text* Label(std::string name, SceneObject* parent, CanvasRect rect, Words words, Color color, int fontSize) {
    engine::Text* t = Label(std::move(name), parent, rect, std::string(), color, fontSize);
    platform::Texts::Set(*t, std::move(words.key));
    return t;
}

engine::Image* Picture(std::string name, SceneObject* parent, CanvasRect rect, std::string sprite, Color color) {
    auto* i = Object(std::move(name), parent)->AddComponent<engine::Image>();
    i->rect = rect;
    i->sprite = std::move(sprite);
    i->color = color;
    return i;
}

engine::Slider* Bar(std::string name, SceneObject* parent, CanvasRect rect, float minValue, float maxValue,
                    float value) {
    auto* s = Object(std::move(name), parent)->AddComponent<engine::Slider>();
    s->rect = rect;
    s->minValue = minValue;
    s->maxValue = maxValue;
    s->SetValue(value);
    return s;
}

engine::Button* PushButton(std::string name, SceneObject* parent, CanvasRect rect, std::string operation,
                           std::vector<engine::OpValue> arguments, std::string caption) {
    SceneObject* o = Object(std::move(name), parent);
    auto* b = o->AddComponent<engine::Button>();
    b->rect = rect;
    b->operation = std::move(operation);
    b->arguments = std::move(arguments);
    // The caption shares the button's object and rectangle; an empty one adds no Text at all.
    if (!caption.empty()) {
        auto* t = o->AddComponent<engine::Text>();
        t->rect = rect;
        t->text = std::move(caption);
    }
    return b;
}

engine::Button* PushButton(std::string name, SceneObject* parent, CanvasRect rect, std::string operation,
                           std::vector<engine::OpValue> arguments, Words caption) {
    // No caption is passed on, so the string overload adds no Text and the one added below is the
    // button's only one.
    engine::Button* b = PushButton(std::move(name), parent, rect, std::move(operation), std::move(arguments));
    auto* t = b->sceneObject()->AddComponent<engine::Text>();
    t->rect = rect;
    platform::Texts::Set(*t, std::move(caption.key));
    return b;
}

SceneObject* Panel(std::string name, SceneObject* parent, Color backdrop, std::string title) {
    // Three arguments pick the Words overload, whose title is then empty: it makes the backdrop
    // and the modal layer alone. name is copied, not moved, since the title's name is built from
    // it afterwards.
    SceneObject* o = Panel(name, parent, backdrop);
    if (!title.empty()) Label(name + "Title", o, {340, 120, 600, 80}, std::move(title), Color::White(), 48);
    return o;
}

SceneObject* Panel(std::string name, SceneObject* parent, Color backdrop, Words title) {
    SceneObject* o = Object(name, parent);
    auto* back = o->AddComponent<engine::Image>();
    back->rect = kFullCanvas;
    back->color = backdrop;
    if (!title.key.empty()) Label(name + "Title", o, {340, 120, 600, 80}, std::move(title), Color::White(), 48);
    o->AddComponent<engine::ModalLayer>();
    return o;
}

engine::ModalLayer* Layer(SceneObject* object, engine::ModalLayer::Kind kind, engine::Button* defaultButton,
                          engine::Button* backButton) {
    // An object that came from Panel has a layer already, so it is reused and not doubled. Both
    // buttons are overwritten too: leaving them out clears any set before.
    auto* layer = object->GetComponent<engine::ModalLayer>();
    if (!layer) layer = object->AddComponent<engine::ModalLayer>();
    layer->kind = kind;
    layer->defaultButton = defaultButton;
    layer->backButton = backButton;
    return layer;
}

}  // namespace content
