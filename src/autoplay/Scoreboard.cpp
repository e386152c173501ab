/*
 * Counts the wins among the recorded attempts and lays them out as text, a header line first, then
 * one row each in the order added.
 */
#include "autoplay/Scoreboard.h"

#include <cstdio>
#include <string>

namespace autoplay {

int Scoreboard::Won() const {
    int won = 0;
    for (const LevelAttempt& a : rows_) won += a.won ? 1 : 0;
    return won;
}

std::vector<std::string> Scoreboard::Table() const {
    std::vector<std::string> lines;
    char line[160];
    std::snprintf(line, sizeof line, "autoplay %5s  %-6s %9s %6s %11s %6s %10s", "level", "result", "game time",
                  "kills", "head-shots", "coins", "lowest hp");
    lines.emplace_back(line);
    for (const LevelAttempt& a : rows_) {
        // A negative count prints as a dash, so these columns take strings.
        const auto shown = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
        // Eight places plus the "s" fill the header's nine-wide game time column.
        std::snprintf(line, sizeof line, "autoplay %5d  %-6s %8.1fs %6s %11s %6d %10d", a.level, a.won ? "won" : "lost",
                      a.gameSeconds, shown(a.kills).c_str(), shown(a.headShots).c_str(), a.coins, a.lowestHealth);
        lines.emplace_back(line);
    }
    return lines;
}

}  // namespace autoplay
