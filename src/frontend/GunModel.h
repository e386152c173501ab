#pragma once
// The gun in hand, as a model per gun of the shop made of parts (receiver,
// barrel, stock, magazine, grip, sights, and a scope, a pump or a second
// barrel where the gun has one), and how it moves: raised when drawn, tipped
// and its magazine swapped over the gun's whole reload, kicked by each shot
// (a shotgun's pump racked), brought up to the eye when aiming with its
// sights on the crosshair, with a case thrown from the port after a shot,
// put away before the next gun comes. A shot's kick follows the kick the game
// gave the view, where it gives one. Only drawn: where a shot goes is the game's.
#include <string_view>
#include <vector>

#include "platform/present/DrawView.h"

namespace frontend {

struct GunPart {
    enum Role { Body, Magazine, Pump, Break };  // what moves with what
    present::ShapeKind kind = present::ShapeKind::Box;
    present::Vec3 at;    // centre, metres in the gun's own space: +z along the barrel, the hand at the origin
    present::Vec3 size;  // a cylinder's size.y is its length, along its own axis
    bool alongBarrel = false;  // a cylinder lying along z
    present::Color color;
    Role role = Body;
};

struct GunModel {
    std::vector<GunPart> parts;
    present::Vec3 muzzle;  // the barrel's end
    present::Vec3 port;    // where a spent case comes out
    float sightHeight = 0.05f;  // the sights' line above the hand
    bool breaks = false;        // reloaded by breaking open, not by a magazine
};

// The model of a gun by its name ("Sidearm", "Sawn-off", "Gun0" ... "Gun7"); a rifle for any other.
const GunModel& GunModelFor(std::string_view name);

// Where the gun sits in front of the eye this frame, and how its moving parts stand.
struct GunPose {
    present::Vec3 offset;  // from the eye, in the camera's space (+x right, +y up, +z ahead)
    present::Quat rotation;  // in the camera's space
    float magazine = 0;      // metres the magazine has dropped out of the gun
    bool magazineIn = true;  // false while the hand fetches a fresh one
    float pump = 0;          // metres the pump is racked back
    float breakOpen = 0;     // degrees the barrels are tipped down
};
GunPose PoseGun(const present::HeldGun& gun);

// The gun on show in the shop: its parts at life size with the middle of the gun at the origin, turned by
// `turn`; `radius` is how far from the middle its farthest part reaches, to frame it by.
void ShowcaseShapes(std::string_view name, present::Quat turn, std::vector<present::DrawShape>& out, float& radius);

// The gun's shapes for this frame in the world, from the camera's place and turn.
void GunShapes(const present::HeldGun& gun, present::Vec3 eye, present::Quat camera, std::vector<present::DrawShape>& out);

}  // namespace frontend
