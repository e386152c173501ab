#pragma once
// The autoplay run's record: one row for every attempt at a level, and the
// table printed at the end.
#include <string>
#include <vector>

namespace autoplay {

struct LevelAttempt {
    int level = 0;
    bool won = false;
    double gameSeconds = 0;
    int kills = -1;      // -1: the result screen does not show them (the last level's)
    int headShots = -1;
    int coins = 0;          // the balance on the HUD at the result less the one at the start
    int lowestHealth = 100; // the health bar's lowest reading while it showed, in hundredths of the bar
};

class Scoreboard {
public:
    void Add(const LevelAttempt& attempt) { rows_.push_back(attempt); }
    const std::vector<LevelAttempt>& rows() const { return rows_; }
    int Won() const;
    // The table, one line a row, each line starting with "autoplay ".
    std::vector<std::string> Table() const;

private:
    std::vector<LevelAttempt> rows_;
};

}  // namespace autoplay
