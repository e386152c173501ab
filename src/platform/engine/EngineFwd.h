#pragma once
// The engine's types by name only, for a header that holds a pointer or a
// reference to one and so needs nothing more. Include the type's own header
// where it is used.
namespace engine {

class Object;
template <class T>
class Ref;
class Component;
class SceneObject;
class Engine;
class Routine;
class SceneLoading;
struct Template;
struct UpdateBatch;
struct Vec3;
struct Quat;
struct Color;
class Widget;
class Text;
class Image;
class Slider;
class Button;
class CanvasGroup;
class Shape;
class AudioSource;
class Collider;
class PhysicsBody;
struct Collision;
struct RaycastHit;

}  // namespace engine
