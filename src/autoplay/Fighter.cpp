#include "autoplay/Fighter.h"

#include <algorithm>
#include <cmath>

namespace autoplay {

namespace {

constexpr float kRadToDeg = 57.2957795f;
constexpr float kLowestStandingHead = -0.7f;  // below the eye: a head lower than this lies on the ground
constexpr float kClearAround = 8.0f;          // no zombie this near before walking to a pack
constexpr float kWanderAfter = 6.0f;          // seconds of empty view before walking to look elsewhere

bool Bright(const engine::Color& c) { return c.r > 0.9f && c.g > 0.6f && c.b < 0.35f; }  // a coin
bool White(const engine::Color& c) { return c.r > 0.95f && c.g > 0.95f && c.b > 0.95f; }

bool IsHead(const SeenShape& s) {
    return s.kind == engine::Shape::Kind::Sphere && !Bright(s.color) && s.size.x > 0.15f && s.size.x < 0.7f &&
           s.height > kLowestStandingHead;
}

bool IsPack(const SeenShape& s) { return s.kind == engine::Shape::Kind::Box && White(s.color); }

float Clamp(float v, float limit) { return std::clamp(v, -limit, limit); }

}  // namespace

void Fighter::Reset() {
    yawLeft_ = pitchLeft_ = 0;
    pitch_ = 0;
    fire_ = reload_ = false;
    moveX_ = moveY_ = 0;
    health_ = lowest_ = 1;
    unseenFor_ = 0;
    turnRoundFor_ = 0;
    offTargetFor_ = 0;
    sidestepFor_ = 0;
    shotsSinceReload_ = 0;
    scanning_ = false;
    reactIn_ = 0;
    scanRate_ = kScanRate;
}

void Fighter::Jitter() {
    // A thumb lands around the head, as often a little low (the chest) as on it.
    aimJitterX_ = dice_.Between(-0.8f, 0.8f);
    aimJitterY_ = dice_.Between(-1.6f, 0.8f);
}

bool Fighter::Attend(const engine::Shape& shape) {
    if (shape.kind == engine::Shape::Kind::Sphere) return shape.size.x < 0.7f;
    return shape.kind == engine::Shape::Kind::Box && White(shape.color) && shape.size.x < 1.0f;
}

bool Fighter::Heeds(const SeenShape& shape) { return IsHead(shape) || IsPack(shape); }

void Fighter::See(const Screen& screen, float seconds) {
    // The health bar is the slider along the top of the HUD; the crosshair the small mark in the middle.
    // A hidden bar (a tutorial panel, a pause, the fall) tells nothing: the last reading stands.
    bool crosshairRed = false;
    const float before = health_;
    for (const SeenWidget& w : screen.widgets) {
        if (w.kind == SeenWidget::Kind::Slider && w.rect.y < 100) health_ = w.fill;
        if (w.kind == SeenWidget::Kind::Image && w.rect.width < 64 &&
            w.Contains(engine::kCanvasWidth / 2, engine::kCanvasHeight / 2))
            crosshairRed = w.color.r > 0.9f && w.color.g < 0.2f && w.color.b < 0.2f;
    }
    lowest_ = std::min(lowest_, health_);
    const bool bitten = health_ < before;
    const SeenShape* target = nullptr;
    const SeenShape* pack = nullptr;
    for (const SeenShape& s : screen.shapes) {
        if (IsHead(s) && (!target || s.distance < target->distance)) target = &s;
        if (IsPack(s) && (!pack || s.distance < pack->distance)) pack = &s;
    }
    // Bitten while every head in view is out of reach: the biter is behind or beside, and
    // shooting at the far one meanwhile lets it bite on. Look round for it first, unless one
    // comes near in view.
    turnRoundFor_ -= seconds;
    if (bitten && (!target || target->distance > kBiteReach)) turnRoundFor_ = kTurnRound;
    if (turnRoundFor_ > 0 && target && target->distance > kCloseRange) target = nullptr;
    reload_ = false;
    moveX_ = moveY_ = 0;
    sidestepFor_ -= seconds;
    if (sidestepFor_ <= 0) {
        sidestep_ = dice_.Between(0, 1) < 0.5f ? -1.0f : 1.0f;
        sidestepFor_ = dice_.Between(1.5f, 3.5f);
    }

    const bool hurt = health_ < kPackHealth;
    const bool clear = !target || target->distance > kClearAround;
    if (hurt && pack && clear) {
        // Walk to the pack: face it and go.
        const float yaw = std::atan2(pack->view.x, pack->view.z) * kRadToDeg;
        yawLeft_ = yaw;
        pitchLeft_ = -10.0f - pitch_;
        fire_ = false;
        moveY_ = std::abs(yaw) < 30 ? 1.0f : 0.0f;
        scanning_ = false;
        unseenFor_ = 0;
        return;
    }
    if (!target) {
        unseenFor_ += seconds;
        fire_ = false;
        if (shotsSinceReload_ > 0 && unseenFor_ > 0.5f) {
            reload_ = true;
            shotsSinceReload_ = 0;
        }
        // Bitten by something out of sight: it is behind, so turn round as fast as a thumb can.
        if (bitten) scanRate_ = kTurnRate;
        else if (!scanning_) scanRate_ = kScanRate;
        scanning_ = true;
        yawLeft_ = 0;
        pitchLeft_ = -pitch_;
        if (unseenFor_ > kWanderAfter) moveY_ = 1.0f;
        return;
    }
    if (scanning_ || unseenFor_ > 0) {
        Jitter();
        reactIn_ = dice_.Between(kReactLeast, kReactMost);
    }
    scanning_ = false;
    unseenFor_ = 0;
    reactIn_ -= seconds;
    if (reactIn_ > 0) {
        // Seen, not yet acted on.
        yawLeft_ = pitchLeft_ = 0;
        fire_ = false;
        return;
    }
    const float r = target->size.x / 2;
    const engine::Vec3 aim{target->view.x + aimJitterX_ * r, target->view.y + aimJitterY_ * r, target->view.z};
    yawLeft_ = std::atan2(aim.x, aim.z) * kRadToDeg;
    pitchLeft_ = std::atan2(aim.y, std::hypot(aim.x, aim.z)) * kRadToDeg;
    fire_ = crosshairRed;
    offTargetFor_ = fire_ ? 0 : offTargetFor_ + seconds;
    if (fire_) {
        ++shotsSinceReload_;
        Jitter();  // the kick of the shot moves the hand
    } else if (offTargetFor_ > kReAim) {
        // The hand landed beside the head (its spread reaches past the sphere's edge) and
        // nothing under the crosshair would ever fire: it tries another spot.
        Jitter();
        offTargetFor_ = 0;
    }
    if (target->distance < kCloseRange) {
        moveY_ = -1.0f;
        moveX_ = 0.7f * sidestep_;
    }
}

void Fighter::Drive(platform::InputFrame& in, float frameSeconds) {
    const float step = kTurnRate * frameSeconds;
    float yaw = 0, pitch = 0;
    if (scanning_) {
        yaw = scanRate_ * frameSeconds;
        pitch = Clamp(pitchLeft_, step);
    } else {
        yaw = Clamp(yawLeft_, step);
        pitch = Clamp(pitchLeft_, step);
    }
    yawLeft_ -= scanning_ ? 0 : yaw;
    pitchLeft_ -= pitch;
    pitch_ = std::clamp(pitch_ + pitch, -80.0f, 80.0f);
    in.lookX = yaw;
    in.lookY = pitch;
    in.moveX = moveX_;
    in.moveY = moveY_;
    in.fire = fire_;
    in.reload = reload_;
    reload_ = false;
}

}  // namespace autoplay
