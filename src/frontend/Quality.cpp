#include "frontend/Quality.h"

#include <cmath>

#include "platform/settings/Settings.h"

namespace frontend {
namespace {

constexpr double kLevelPerProbe = 1.4;
constexpr double kMediumShare = 0.6, kSoftwareMediumShare = 0.9;

}  // namespace

QualityChoices ChoicesFor(Quality quality) {
    QualityChoices c;
    c.renderScale = platform::Settings::QualityRenderScale(static_cast<int>(quality));  // the setting's own
    switch (quality) {
        case Quality::High: break;
        case Quality::Medium:
            c.nearBodies = 5;
            c.farBodies = 15;
            c.marks = 32;
            break;
        case Quality::Low:
            // Only a zombie at arm's length gets more than the least body: on a software renderer each body
            // costs its draw and its vertices on the game's own thread, whatever its size on screen.
            c.nearBodies = 0;
            c.farBodies = 3;
            c.marks = 16;
            // At half scale a texel blended from four looks as one read as it is, and costs a software
            // renderer a tenth of the frame more.
            c.nearestTexels = true;
            break;
    }
    return c;
}

Quality QualityFromSetting(int value) {
    switch (value) {
        case 0: return Quality::Low;
        case 1: return Quality::Medium;
        default: return Quality::High;
    }
}

bool SoftwareRenderer(std::string_view name) {
    for (std::string_view mark : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(mark) != std::string_view::npos) return true;
    return false;
}

Quality PickQuality(double probeMs, bool software, double budgetMs) {
    if (!(probeMs > 0) || !std::isfinite(probeMs)) return Quality::Medium;
    // A level's busiest frame against the probe's, by quality (frame_bench): a software renderer pays for the
    // filtered stretch of a medium frame nearly what it saves on its pixels.
    const double level = probeMs * kLevelPerProbe;
    if (level <= budgetMs) return Quality::High;
    if (level * (software ? kSoftwareMediumShare : kMediumShare) <= budgetMs) return Quality::Medium;
    return Quality::Low;
}

}  // namespace frontend
