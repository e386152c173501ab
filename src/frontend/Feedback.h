#pragma once
// What tells a player a hit landed or a bite came: the hit marker round the
// crosshair (white for a hit, red for a kill, gold and wider for a head-shot),
// a red arc on the crosshair's ring toward whoever bites, and the short jolt
// of the view when bitten (the stored preference "SettingsCameraKick" at 0
// turns it off). All read from the view's zombies and the bite's fade.
#include "platform/present/DrawView.h"

namespace frontend {

enum class HitMarker { None, Hit, Kill, HeadShot };
struct MarkerCue {
    HitMarker kind = HitMarker::None;
    float strength = 0;  // 1 at the hit, fading to 0
};
// The freshest hit of the player's on any zombie.
MarkerCue MarkerOf(const present::DrawView& view);

// The view's jolt for a bite fading from 1 to 0 (identity when none, or when turned off).
engine::Quat BiteKick(float bitten);

}  // namespace frontend
