/*
 * Turns hit and bite times in the view into screen feedback. MarkerOf picks one hit to show, and
 * DrawFeedback builds its ticks and the bite arcs as flat triangles round the crosshair's centre,
 * gathering them in uiVertices_ before one FlushUi at the end. BiteKick stands apart: it maps the
 * bite's fade to a rotation and keeps no state.
 */
#include "frontend/Feedback.h"

#include <algorithm>
#include <cmath>

#include "frontend/Renderer.h"
#include "platform/prefs/Preferences.h"

namespace frontend {
namespace {

using present::Color;
using present::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr float kMarkerSeconds = 0.3f;
constexpr float kBiteArcSeconds = 0.7f;
constexpr float kArcRadius = 120, kArcWidth = 9, kArcSpan = 0.45f;  // canvas units; radians each side

}  // namespace

MarkerCue MarkerOf(const present::DrawView& view) {
    MarkerCue cue;
    // Starting at the marker's lifetime makes one comparison drop both expired hits and those
    // older than the best so far; on a tie the earlier zombie in the list wins.
    float freshest = kMarkerSeconds;
    for (const present::DrawZombie& z : view.zombies) {
        if (z.hitPart == present::ZombieBodyPart::None || z.sinceHit < 0 || z.sinceHit >= freshest) continue;
        freshest = z.sinceHit;
        // A kill is a death within 0.05 s of the hit. A body dead for 1 s and hit 0.1 s ago
        // differs by 0.9 s, so it gets the plain hit marker.
        const bool killed = z.dead && std::abs(z.sinceDeath - z.sinceHit) < 0.05f;
        cue.kind = killed && z.headShot ? HitMarker::HeadShot : killed ? HitMarker::Kill : HitMarker::Hit;
        cue.strength = 1 - z.sinceHit / kMarkerSeconds;
    }
    return cue;
}

engine::Quat BiteKick(float bitten) {
    if (bitten <= 0 || platform::Preferences::GetInt("SettingsCameraKick", 1) == 0) return {};
    // A snap up and aside that settles: strongest at the bite, gone as its red edge fades.
    const float b = std::clamp(bitten, 0.0f, 1.0f);
    // The cube makes the pitch drop fast: 3.5 at b = 1, about 0.44 at b = 0.5. The sine changes
    // sign four times as b runs down from 1, so the roll rocks from side to side while b squared
    // shrinks it.
    const float pitch = 3.5f * b * b * b, roll = 2.0f * b * b * std::sin(b * 14.0f);
    return engine::Quat::AngleAxis(-pitch, Vec3::Right()) * engine::Quat::AngleAxis(roll, Vec3::Forward());
}

void Renderer::DrawFeedback(const present::DrawView& view) {
    if (!view.playerInControl || !view.camera.present) return;
    const present::DrawWidget* crosshair = nullptr;
    for (const present::DrawWidget& w : view.widgets)
        if (w.sprite == "crosshair") crosshair = &w;
    if (!crosshair) return;
    // Both the marker and the arcs are centred here, so they follow the crosshair widget wherever
    // it is laid out.
    const float cx = crosshair->rect.x + crosshair->rect.width / 2, cy = crosshair->rect.y + crosshair->rect.height / 2;
    uiVertices_.clear();
    // A quad from its four corners (canvas units), in one flat colour.
    auto quad = [this](float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, Color c) {
        // Two triangles sharing the diagonal a-d, so the corners must be passed in order round the
        // outline; crossing them would fold the quad.
        const UiVertex a{x0, y0, 0, 0, c.r, c.g, c.b, c.a, 0}, b{x1, y1, 0, 0, c.r, c.g, c.b, c.a, 0},
            d{x2, y2, 0, 0, c.r, c.g, c.b, c.a, 0}, e{x3, y3, 0, 0, c.r, c.g, c.b, c.a, 0};
        uiVertices_.insert(uiVertices_.end(), {a, b, d, a, d, e});
    };

    const MarkerCue cue = MarkerOf(view);
    if (cue.kind != HitMarker::None) {
        const Color c = cue.kind == HitMarker::Hit    ? Color(1, 1, 1, cue.strength)
                        : cue.kind == HitMarker::Kill ? Color(1, 0.15f, 0.1f, cue.strength)
                                                      : Color(1, 0.75f, 0.1f, cue.strength);
        const float inner = cue.kind == HitMarker::HeadShot ? 10 : 8, outer = cue.kind == HitMarker::Hit ? 17 : 22;
        const float half = cue.kind == HitMarker::Hit ? 1.2f : 1.8f;
        for (int k = 0; k < 4; ++k) {
            // Ticks on the diagonals, off the crosshair's own arms.
            const float a = kPi / 4 + static_cast<float>(k) * kPi / 2;
            // (dx, dy) runs outward along the tick and (nx, ny) is its perpendicular, half the
            // thickness long. For a plain hit the first tick goes from about 5.7 to 12 units on
            // both axes and is 2.4 thick.
            const float dx = std::cos(a), dy = std::sin(a), nx = -dy * half, ny = dx * half;
            quad(cx + dx * inner + nx, cy + dy * inner + ny, cx + dx * outer + nx, cy + dy * outer + ny,
                 cx + dx * outer - nx, cy + dy * outer - ny, cx + dx * inner - nx, cy + dy * inner - ny, c);
        }
    }

    // Arcs toward the biters: on the ring round the crosshair, up the screen being straight ahead.
    const Vec3 right = view.camera.rotation.Rotate(Vec3::Right()), ahead = view.camera.rotation.Rotate(Vec3::Forward());
    for (const present::DrawZombie& z : view.zombies) {
        if (z.dead || z.sinceBite < 0 || z.sinceBite >= kBiteArcSeconds) continue;
        const Vec3 d = z.position - view.playerPosition;
        // 0 is straight ahead, a quarter turn positive is to the right, and plus or minus pi is
        // behind. With sine for x and minus cosine for y below, a biter on the right puts its
        // arc's middle at (120, 0) from the centre.
        const float bearing = std::atan2(Vec3::Dot(d, right), Vec3::Dot(d, ahead));
        const float alpha = 0.85f * (1 - z.sinceBite / kBiteArcSeconds);
        constexpr int kSegments = 10;
        for (int s = 0; s < kSegments; ++s) {
            const float a0 = bearing - kArcSpan + 2 * kArcSpan * static_cast<float>(s) / kSegments;
            const float a1 = bearing - kArcSpan + 2 * kArcSpan * static_cast<float>(s + 1) / kSegments;
            // Thickest in the middle, toward the biter.
            const float w0 = kArcWidth * (1 - std::abs(a0 - bearing) / kArcSpan * 0.7f);
            const float w1 = kArcWidth * (1 - std::abs(a1 - bearing) / kArcSpan * 0.7f);
            const float r0 = kArcRadius, s0 = std::sin(a0), c0 = -std::cos(a0), s1 = std::sin(a1), c1 = -std::cos(a1);
            quad(cx + s0 * r0, cy + c0 * r0, cx + s1 * r0, cy + c1 * r0, cx + s1 * (r0 + w1), cy + c1 * (r0 + w1),
                 cx + s0 * (r0 + w0), cy + c0 * (r0 + w0), Color(0.9f, 0.05f, 0.02f, alpha));
        }
    }
    FlushUi(0);
}

}  // namespace frontend
