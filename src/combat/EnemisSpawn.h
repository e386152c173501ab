#pragma once
// A fixed set of enemies released by a scene event: template i stands at
// marker i, and how many are placed follows the zombie mode's enemy counter.
// Four independent tests on the counter each place their own block, so a low
// counter places several blocks over the same markers.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

class EnemisSpawn : public engine::Component {  // spelled as the game has it: docs/glossary.md
public:
    std::vector<engine::Template> spawnenemies;
    std::vector<engine::Ref<engine::SceneObject>> enemyspawnpoints;

    // Counter 2: templates 0 | 3: 0-1 | at most 3: 0-2 | at most 4: 0-3; each
    // block then logs "enemy" and the template at the counter's index. A
    // template, marker or logged index out of range stops the call there with
    // an error; what was placed stays.
    void enemiespawn();

private:
    bool PlaceBlock(int count);  // false once the call must stop
};
