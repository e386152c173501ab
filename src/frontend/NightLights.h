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
// `fragmentBody` with a `nightLight` that adds nothing, which the shader compiler leaves out with all it feeds.
std::string WithoutNightLights(const char* fragmentBody);

// The lamps and the torch for one frame, as the shaders take them.
struct NightLights {
    int lamps = 0;
    float lampAt[4 * present::kDrawnLamps] = {};     // xyz, reach
    float lampColor[3 * present::kDrawnLamps] = {};
    present::Vec3 torchAt, torchAim, torchColor;      // black: off

    static NightLights For(const present::DrawView& view);  // none by day
    // A lamp or the torch lights something.
    bool Lit() const { return lamps > 0 || torchColor.x > 0 || torchColor.y > 0 || torchColor.z > 0; }
    void Apply(GLuint program) const;
};

// A lit program built twice: for a frame with no lamp or torch lit, its `nightLight` adding nothing, and
// after dark with them. A software renderer shades every pixel through the lamps' and the torch's code
// even when none is lit (on llvmpipe two fifths of a level's frame by day; a loop bounded by the lamps
// lit, or a branch round the torch, saved nothing). The two draw the same picture by day.
struct LitPrograms {
    GLuint day = 0, night = 0;

    static LitPrograms Build(const char* name, const char* vertexBody, const char* fragmentBody, const char* shared);
    bool ready() const { return day && night; }
    GLuint For(const NightLights& lights) const { return lights.Lit() ? night : day; }
    void Delete();
};

}  // namespace frontend
