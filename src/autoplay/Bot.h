#pragma once
// The autoplay bot: plays the game from its first screen the way a person
// would, seeing only the screen (ScreenView) and acting only through the
// player's input and taps on the screen (Finger). It accepts the ad consent,
// closes interstitials, picks the highest open level on the map, buys the best
// gun it can afford, skips the briefing, fights (Fighter), retries a lost
// level, and goes home after a win for the next one. Between taps it pauses a
// moment, as a person does, on its own dice.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "autoplay/BotRandom.h"
#include "autoplay/Fighter.h"
#include "autoplay/Scoreboard.h"
#include "autoplay/ScreenView.h"
#include "platform/input/Input.h"

namespace autoplay {

class Bot {
public:
    struct Options {
        int levels = 1;          // levels to win
        int triesPerLevel = 5;   // attempts at one level before the run gives up
        double patience = 120;   // seconds of real time on one screen with nothing to do before giving up
    };
    using Say = std::function<void(const std::string&)>;
    Bot(const Options& options, uint32_t seed, Say say);

    // Before each frame: looks at the screen when it is time, taps, and fills
    // this frame's input. `realStep` is the frame's real time in seconds.
    void BeforeFrame(platform::InputFrame& in, float realStep);

    bool finished() const { return finished_; }
    bool allWon() const { return board_.Won() >= options_.levels; }
    const Scoreboard& board() const { return board_; }

    static constexpr int kLookEvery = 3;  // frames between looks: a person's glance, not a frame-perfect eye

private:
    enum class Place { Unknown, Menu, Map, Shop, Briefing, Level, Result, Dialog };
    struct GunEntry {
        int price = 0;
        bool owned = false;
        bool playable = false;
    };
    enum class ShopStep { Rewind, Survey, Go };

    Place Recognise() const;
    void Think();
    bool Tap(std::string_view caption);
    void Map();
    void Shop();
    void Result(bool won);
    void StartAttempt();
    int ReadRow(std::string_view caption) const;  // -1 when the screen shows no such row
    int ReadCoins() const;
    void Enter(Place place);
    void Finish(const std::string& why);

    Options options_;
    BotRandom dice_;
    Say say_;
    Fighter fighter_;
    Scoreboard board_;
    Screen screen_;

    int frame_ = 0;
    float sinceLook_ = 0;
    float pauseLeft_ = 0;  // real seconds before the next tap
    float idleFor_ = 0;    // real seconds on this screen with nothing to do
    Place place_ = Place::Unknown;
    bool finished_ = false;

    // The map.
    bool levelChosen_ = false;
    bool nextPageShut_ = false;  // the page after this one was seen with no level open
    int chosenLevel_ = 0;
    int triesAtLevel_ = 0;
    // The shop.
    ShopStep shopStep_ = ShopStep::Rewind;
    int shopAt_ = 0;
    std::vector<GunEntry> guns_;
    int shopGoal_ = -1;
    // The level in play.
    bool inAttempt_ = false;
    LevelAttempt attempt_;
    double attemptStart_ = 0;
    int coinsAtStart_ = 0;
};

}  // namespace autoplay
