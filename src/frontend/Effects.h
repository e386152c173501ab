#pragma once
// Blood the zombies shed, as small shapes to draw: a spurt from the part a
// shot hit, back toward the shooter, and a burst of blood and bits where the
// head was on a head-shot kill. Each drop flies on its own arc (seeded by the
// zombie and the moment) and lies where it lands; everything follows from
// the times in the zombie's record, so a single frame shows what a running
// game would.
#include <vector>

#include "platform/present/DrawView.h"

namespace frontend {

// Appends the blood of every zombie in `zombies` to `out`.
void AddBlood(const std::vector<present::DrawZombie>& zombies, std::vector<present::DrawShape>& out);

}  // namespace frontend
