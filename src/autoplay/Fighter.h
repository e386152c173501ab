#pragma once
// The bot in a level: from what is on the screen (zombie heads in view, the
// crosshair's colour, the health bar, a health pack) it decides the player's
// input for the coming frames: turn toward the nearest standing zombie's head
// at a person's turn rate, fire while the crosshair shows flesh, back off and
// sidestep when one comes close, fetch a health pack when hurt and the way is
// clear, look around when nothing is in sight (or when bitten by one out of
// sight, whatever else is in view), reload in a lull.
#include "autoplay/BotRandom.h"
#include "autoplay/ScreenView.h"
#include "platform/input/Input.h"

namespace autoplay {

class Fighter {
public:
    static constexpr float kTurnRate = 240.0f;   // degrees a second at most, as a thumb on a screen turns
    static constexpr float kScanRate = 100.0f;   // degrees a second while looking around
    static constexpr float kCloseRange = 4.5f;   // a zombie nearer than this is backed away from
    static constexpr float kPackHealth = 0.6f;   // below this share of the bar a seen pack is fetched
    static constexpr float kReactLeast = 0.2f;   // seconds from a zombie coming into view to the thumb moving
    static constexpr float kReactMost = 0.35f;
    static constexpr float kBiteReach = 2.5f;    // a bite while the nearest head in view is farther came from out of sight
    static constexpr float kTurnRound = 1.0f;    // seconds it then looks round for the biter, past the one in view
    static constexpr float kReAim = 0.5f;        // seconds on a target with nothing under the crosshair before the hand moves

    explicit Fighter(BotRandom& dice) : dice_(dice) {}

    // A fresh level: forget the last one's targets and turning.
    void Reset();
    // What the eye attends to in a level: spheres (heads) and small white boxes (health packs),
    // and of those placed on the screen only what the fight goes by: a standing head, not a
    // coin or one lying on the ground, and a pack.
    static bool Attend(const engine::Shape& shape);
    static bool Heeds(const SeenShape& shape);
    static Attention Eye() { return {Attend, Heeds}; }
    // A new look at the screen; `seconds` of real time have passed since the last one.
    void See(const Screen& screen, float seconds);
    // This frame's input, spreading the planned turn over the frames until the next look.
    void Drive(platform::InputFrame& in, float frameSeconds);

    float health() const { return health_; }  // the bar's share, 0..1; 1 before the bar is seen
    float lowest() const { return lowest_; }  // since the last Reset

private:
    BotRandom& dice_;
    float yawLeft_ = 0, pitchLeft_ = 0;  // degrees still to turn toward the target
    float pitch_ = 0;                    // where the bot believes it looks, degrees upward
    bool fire_ = false, reload_ = false;
    float moveX_ = 0, moveY_ = 0;
    float health_ = 1;
    float lowest_ = 1;
    float unseenFor_ = 0;   // seconds with no zombie in view
    float turnRoundFor_ = 0;  // seconds left looking round for a biter out of sight
    float offTargetFor_ = 0;  // seconds aimed at the target with the crosshair not on flesh
    float sidestepFor_ = 0; // seconds until the sidestep changes side
    float sidestep_ = 1;
    float aimJitterX_ = 0, aimJitterY_ = 0;  // where on the head the hand lands, in head radii
    float reactIn_ = 0;
    int shotsSinceReload_ = 0;
    bool scanning_ = false;
    float scanRate_ = kScanRate;  // faster when bitten by something out of sight
    void Jitter();
};

}  // namespace autoplay
