#pragma once
// Light after dark: the place's lamps nearest the eye and the player's torch,
// added per pixel to what the sun and the sky light. The shaders that draw
// the world call `nightLight(world, normal)` from the code WithNightLights
// puts in front of their fragment stage. The torch is the Torch setting (on
// by default; its key, rebindable like the others, switches it) and lights
// only a place at night. Only drawn: nothing of it reaches the game.
#include <string>

#include "frontend/Gl.h"
#include "platform/present/DrawView.h"

namespace frontend {

// `fragmentBody` with the night lights' uniforms and `nightLight` before it.
std::string WithNightLights(const char* fragmentBody);

// The lamps and the torch for one frame, as the shaders take them.
struct NightLights {
    int lamps = 0;
    float lampAt[4 * present::kDrawnLamps] = {};     // xyz, reach
    float lampColor[3 * present::kDrawnLamps] = {};
    present::Vec3 torchAt, torchAim, torchColor;      // black: off

    static NightLights For(const present::DrawView& view);  // none by day
    void Apply(GLuint program) const;
};

}  // namespace frontend
