#pragma once
// A zombie's mind. It hunts the player as one of a pack: it walks to its own
// place on a ring around the player, `attackRange` × kStandShare from the
// player's centre (nearer where something solid stands between that place
// and the player), and the pack spreads around that ring so that each zombie
// keeps at least its own width plus kPackGap from its neighbours and, while
// the ring has room, an even share of the circle (four close in from four
// sides). Held up on the way (a crate, a wall, another zombie), it goes round
// what holds it, turning always to one side, until the straight way is open
// and leads on from nearer its place than where the way round began. One
// that still makes no headway towards its place for kHeldUpWindow seconds is
// led round the other way, and after another window without headway taken
// back to a free spot where the pack came in, out of the player's sight (as
// is one that gets hardly nearer over kLongWindows windows, now nearer, now
// farther, as in a room whose door is round the other side).
// Once in reach it bites for `attackDamage`, then pauses `attackPause`
// seconds of game time before the next bite. Disabled when the zombie dies,
// which takes it out of the pack. Through it a body part reaches the player
// controller.
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace kit {

class PlayerController;

class AI : public engine::Component {
public:
    float walkSpeed = 1.6f;      // units a second
    float attackRange = 1.6f;    // reach, from the zombie's centre line to the player's
    float attackDamage = 10.0f;  // a bite
    float attackPause = 1.2f;    // seconds between bites
    float radius = 0.4f;
    float probeHeight = 1.0f;  // above the zombie's feet (its origin)
    float height = 1.8f;       // of its body, for whether the player could see it
    engine::AudioClip attackSound;

    static constexpr float kStandShare = 0.9f;  // of the reach: where it stops, a little inside reach
    static constexpr float kPackGap = 0.3f;     // kept between two zombies' bodies on the ring
    static constexpr float kArrived = 0.05f;    // this near its place it stands still
    static constexpr float kDetourRest = 0.25f; // seconds a zombie that found no way round waits before feeling again
    static constexpr float kHeldUpWindow = 2.0f;  // seconds over which its headway is judged
    static constexpr float kHeadway = 0.5f;       // nearer its place it must come in a window, or it is held up
    static constexpr float kRoundTurn = 0.5235988f;  // radians between two ways tried when going round
    static constexpr int kRoundTurns = 6;            // of them: up to straight back
    static constexpr float kSightCos = 0.5f;         // cosine of the widest angle off the player's view it is seen at
    static constexpr float kTakenBackFrom = 3.0f;    // a spot this near where it is held up is no way out
    // Now nearer, now farther, inside a room whose door is round the far side: no headway worth the
    // name over this many windows takes it back too.
    static constexpr int kLongWindows = 4;
    static constexpr float kLongHeadway = 1.5f;
    // Going round a wall this far in a window (to a door round the corner, say) keeps to its side and
    // is not taken back for it: only the long windows' headway judges it.
    static constexpr float kRoundWalk = 1.0f;

    PlayerController* Player() const;
    void SetTarget(PlayerController* player);
    int bites() const { return bites_; }
    // It made no headway towards its place over the last window (and is not in reach).
    bool heldUp() const { return heldUpWindows_ > 0; }
    int timesTakenBack() const { return takenBack_; }
    float StandDistance() const { return attackRange * kStandShare; }
    // The living minds hunting now, in the order they joined; valid until the next Step.
    static const std::vector<engine::Ref<AI>>& Pack();
    // A placement with a crowded window round the ring first adds its pushes up from the ring's
    // running sums, and when that sum is sure to pass a quarter turn takes the quarter turn as
    // the answer it would come to push by push. False works every push out, for tests that
    // compare the two; ringSumsSettled counts the placements settled so since the process began.
    static inline bool ringSums = true;
    static inline long ringSumsSettled = 0;
    static void ResetForNewProcess();
    // The largest pack placed round the ring from one pass over it in the order they joined
    // (the same placements as the ring's sorted order gives, cheaper for a few); 0 places
    // every pack by the ring's order, for tests that compare the two.
    static inline int onePassPack = 16;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One of the pack as this frame's first placement saw it.
    struct Hunter {
        const AI* mind;
        const PlayerController* prey;
        float bearing;
        float radius;
    };

private:
    static const std::vector<Hunter>& Hunters();
    // Bearing (radians, around the vertical, 0 along +Z) this zombie should take around the player.
    float PlaceOnRing(const PlayerController& player, float bearing) const;
    // The same for a pack of at most onePassPack, without the ring's order.
    float PlaceInSmallPack(const PlayerController& player, float bearing) const;
    // One step along unit `dir` toward its place `left` away; blocked, it goes round what holds it.
    void Walk(engine::Vec3 dir, float step, float left);
    void BeginRound(float left);
    // Judges the headway since the window began; held up too long, leads it round or takes it back.
    void WatchHeadway(const PlayerController& player, float left, float gained, bool watched);
    bool TakeBack(const PlayerController& player);
    engine::Ref<PlayerController> playerObj_;
    float nextBiteAt_ = 0.0f;
    float detourSide_ = 1.0f;        // the way it last turned to get past something
    float detourRestUntil_ = -1.0f;  // game time; no way round was found just before
    bool goingRound_ = false;        // following what holds it, turning detourSide_, until the way is open
    float roundFrom_ = 0.0f;         // how far its place was when the way round began
    float roundSince_ = 0.0f;        // game time the way round began
    float windowFrom_ = -1.0f;       // game time the headway window began; below 0 when not watched
    float headway_ = 0.0f;           // how much nearer its place its own steps brought it in the window
    engine::Vec3 windowStart_;       // where it stood when the window began
    float longHeadway_ = 0.0f;       // and over the last kLongWindows windows
    int longWindows_ = 0;
    int heldUpWindows_ = 0;          // windows in a row without headway
    int takenBack_ = 0;
    float bearing_ = 0.0f;           // round the player, as of its last Update; read by the rest of the pack
    int bites_ = 0;
    int packFrame_ = -1;  // the frame whose pack snapshot holds this zombie at packIndex_
    int packIndex_ = -1;
};

}  // namespace kit
