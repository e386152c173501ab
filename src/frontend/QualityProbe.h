#pragma once
// The first start's probe: a few frames of a stand-in for a busy level
// (textured ground and brick walls under the clouded sky, a crowd of walkers
// from arm's length to the far end of the street) drawn at high quality and
// full scale, and timed. What the time picks is `PickQuality` (Quality.h).
#include "frontend/Quality.h"
#include "platform/present/DrawView.h"

namespace frontend {

class Renderer;

// The stand-in scene: the same every time.
present::DrawView ProbeView();

// The fastest of `frames` frames of ProbeView at high quality and full scale, each finished (glFinish), in
// milliseconds, after one untimed frame (the driver makes its shaders on first use). Draws into the bound
// framebuffer at the size given; the renderer's quality is put back after.
double ProbeFrameMs(Renderer& renderer, int width, int height, int frames = 3);

}  // namespace frontend
