#pragma once
// How much the renderer spends on a frame: three qualities, each a set of
// choices that only change the picture (never what the game computes), and a
// render scale for the 3D world (drawn into a smaller picture and stretched
// over the drawable; the widgets and text always at full resolution).
//
// At the first start the window draws a few frames of a stand-in scene at
// high quality and picks from their time (`PickQuality`): the quality whose
// level frame, by the measured ratios between the qualities, keeps within a
// frame's budget.
#include <cstddef>
#include <string_view>

namespace frontend {

enum class Quality { Low, Medium, High };

struct QualityChoices {
    int renderScale = 100;          // percent of the drawable's width and height the world is drawn at (the
                                    // render-scale setting's per quality)
    float nearBodies = 10;          // a zombie within this many metres gets its near mesh,
    float farBodies = 1e9f;         // within this many its far one, beyond it its least
    size_t marks = 48;              // shot marks kept on the surfaces
    bool nearestTexels = false;     // the solid shapes' surfaces read from the nearest texel, not blended from four
};

// What each quality spends.
QualityChoices ChoicesFor(Quality quality);

// 0 low, 1 medium, 2 high, as the setting stores it; anything else reads as high.
Quality QualityFromSetting(int value);

// A software renderer (Mesa's llvmpipe, softpipe, swrast) by its GL_RENDERER string.
bool SoftwareRenderer(std::string_view rendererName);

// The quality to start with, from the probe's time for one frame of its stand-in scene at high quality and
// full scale (QualityProbe) and whether the renderer is a software one: the best whose estimated level frame
// (the probe's time by that quality's measured share of it) stays within `budgetMs`. A time that is not a
// positive number (a failed probe) picks medium.
Quality PickQuality(double probeMs, bool software, double budgetMs = 16.0);

}  // namespace frontend
