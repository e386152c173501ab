#pragma once
// Timed waves released by a scene event: startWait seconds of game time after
// EWMAwake every marker of every wave gets a copy of a randomly picked enemy
// template, all in one frame, each counted into the shared game state's
// totalAISpawned and kept so that DestroyAllEnemies can remove them at once.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"

struct Wave {
    std::vector<engine::Ref<engine::SceneObject>> deadSpawnPoints;
};

class EnemyWaveManager : public engine::Component {
public:
    static constexpr int kDefaultWaves = 10;

    std::vector<engine::Template> deadPrefab;
    std::vector<Wave> wave = std::vector<Wave>(kDefaultWaves);
    float startWait = 5.0f;
    // A wave is begun only while this is true; filling waits for it without
    // holding up the frame and goes on with the same wave.
    bool canspawn = true;

    // Resets totalAISpawned and the wave index, then fills every wave once
    // after startWait. Called again while waiting, the waves are still filled
    // once: the later routine finds them all done.
    void EWMAwake();
    // Removes every copy placed so far that still exists; the counter stays.
    void DestroyAllEnemies();

    int WaveIndex() const { return waveIndex; }
    const std::vector<engine::Ref<engine::SceneObject>>& AllEnemies() const { return allEnemies; }

private:
    int waveIndex = 0;
    std::vector<engine::Ref<engine::SceneObject>> allEnemies;

    engine::Routine FillWaves();
    bool FillWave(const Wave& w);  // false when the filling must stop
};
