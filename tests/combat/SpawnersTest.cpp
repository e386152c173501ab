// The two scene-bound spawners: the fixed set whose size follows the zombie
// mode's enemy counter, and the timed waves with their counter, their upright
// copies and the removal of every copy at once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "combat/EnemisSpawn.h"
#include "combat/EnemyWaveManager.h"
#include "combat/GamePlayManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ProcessState.h"
#include "state/GameManager.h"

using namespace engine;

namespace {

// Template k builds an object named "Tk".
std::vector<Template> Templates(int count) {
    std::vector<Template> out;
    for (int k = 0; k < count; ++k) {
        const std::string name = "T" + std::to_string(k);
        out.emplace_back(name, [name] { return Engine::CreateObject(name); });
    }
    return out;
}

// Marker k stands at (10k, 0, 5), turned by 20k + 10 degrees.
std::vector<Ref<SceneObject>> Markers(int count, int first = 0) {
    std::vector<Ref<SceneObject>> out;
    for (int k = first; k < first + count; ++k) {
        SceneObject* m = Engine::CreateObject("Marker" + std::to_string(k));
        m->position = {10.0f * k, 0, 5};
        m->rotation = Quat::Euler(0, 20.0f * k + 10, 0);
        out.push_back(m);
    }
    return out;
}

std::vector<SceneObject*> Copies() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : Engine::Objects())
        if (!o->destroyed() && o->name.size() == 2 && o->name[0] == 'T') out.push_back(o);
    return out;
}

std::map<std::string, int> CountByName() {
    std::map<std::string, int> n;
    for (SceneObject* o : Copies()) ++n[o->name];
    return n;
}

int Level(const LogCapture& log, LogLevel level) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.level == level;
    return n;
}

}  // namespace

TEST(EnemisSpawn, BlocksFollowTheCounterAndStopAtTheFirstIndexOutOfRange) {
    struct Case {
        int total, templates, markers;
        std::map<std::string, int> placed;
        int logs;
        std::string named;  // the template every log line names
        int errors;
    };
    const Case cases[] = {
        {2, 5, 4, {{"T0", 3}, {"T1", 2}, {"T2", 2}, {"T3", 1}}, 3, "enemyT2", 0},
        {3, 5, 4, {{"T0", 3}, {"T1", 3}, {"T2", 2}, {"T3", 1}}, 3, "enemyT3", 0},
        {1, 5, 4, {{"T0", 2}, {"T1", 2}, {"T2", 2}, {"T3", 1}}, 2, "enemyT1", 0},
        {0, 5, 4, {{"T0", 2}, {"T1", 2}, {"T2", 2}, {"T3", 1}}, 2, "enemyT0", 0},
        // Block 4 places its four, then its log line fails on index 4.
        {4, 4, 4, {{"T0", 1}, {"T1", 1}, {"T2", 1}, {"T3", 1}}, 0, "", 1},
        {6, 5, 4, {}, 0, "", 0},
        // Late in a level the counter is below 0: the first log line fails, block 4 never runs.
        {-1, 5, 4, {{"T0", 1}, {"T1", 1}, {"T2", 1}}, 0, "", 1},
        // Too few templates: block 4 stops at template 3, what it placed stays.
        {2, 3, 4, {{"T0", 3}, {"T1", 2}, {"T2", 2}}, 2, "enemyT2", 1},
        // Too few markers: block 3 stops at marker 2.
        {3, 5, 2, {{"T0", 2}, {"T1", 2}}, 1, "enemyT3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("TotalEnimes " + std::to_string(c.total) + ", " + std::to_string(c.templates) + " templates, " +
                     std::to_string(c.markers) + " markers");
        ProcessState::ResetAll();
        auto* spawner = Engine::CreateObject("EnemisSpawn")->AddComponent<EnemisSpawn>();
        spawner->spawnenemies = Templates(c.templates);
        spawner->enemyspawnpoints = Markers(c.markers);
        GamePlayManager::TotalEnimes = c.total;
        LogCapture log;
        spawner->enemiespawn();
        EXPECT_EQ(CountByName(), c.placed);
        EXPECT_EQ(Level(log, LogLevel::Error), c.errors);
        EXPECT_EQ(Level(log, LogLevel::Info), c.logs);
        if (c.logs > 0) {
            EXPECT_EQ(log.Count(LogLevel::Info, c.named), c.logs);
        }
        // Template i stands on marker i, turned as the marker is.
        for (SceneObject* copy : Copies()) {
            const int k = copy->name[1] - '0';
            const SceneObject* marker = spawner->enemyspawnpoints[static_cast<size_t>(k)].Get();
            EXPECT_EQ(copy->GetPosition(), marker->GetPosition()) << copy->name;
            EXPECT_EQ(copy->GetRotation(), marker->GetRotation()) << copy->name;
        }
    }
}

namespace {

// Waves of the given marker counts; markers are numbered across the waves.
EnemyWaveManager* WaveManager(const std::vector<int>& markersPerWave, int templates = 3) {
    auto* m = Engine::CreateObject("EnemyWaveManager")->AddComponent<EnemyWaveManager>();
    m->deadPrefab = Templates(templates);
    m->wave.clear();
    int next = 0;
    for (int count : markersPerWave) {
        m->wave.push_back({Markers(count, next)});
        next += count;
    }
    return m;
}

void RunSeconds(double seconds) { Engine::RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

}  // namespace

TEST(EnemyWaveManager, FillsEveryWaveAtOnceAfterTheWaitUprightAndCountedThenRemovesThem) {
    EXPECT_EQ(EnemyWaveManager().wave.size(), 10u) << "ten empty waves by default";
    EnemyWaveManager* m = WaveManager({3, 0, 2});
    GameManager::Instance().totalAISpawned = 42;
    m->EWMAwake();
    EXPECT_EQ(GameManager::Instance().totalAISpawned, 0);
    RunSeconds(5.0 - 2.0 / 60);
    EXPECT_TRUE(Copies().empty()) << "nothing before startWait";
    RunSeconds(3.0 / 60);
    const std::vector<SceneObject*> copies = Copies();
    ASSERT_EQ(copies.size(), 5u);
    EXPECT_EQ(GameManager::Instance().totalAISpawned, 5);
    EXPECT_EQ(m->AllEnemies().size(), 5u);
    EXPECT_EQ(m->WaveIndex(), 3);
    std::vector<Vec3> spots;
    for (const Wave& w : m->wave)
        for (const auto& marker : w.deadSpawnPoints) spots.push_back(marker->GetPosition());
    for (size_t k = 0; k < 5; ++k) {
        SceneObject* copy = m->AllEnemies()[k].Get();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetPosition(), spots[k]) << "placed in marker order";
        EXPECT_EQ(copy->GetRotation(), Quat::Identity()) << "upright, not the marker's turn";
    }

    // Two are killed and removed by other means first: the rest go, the list empties, the counter stays.
    Engine::Destroy(copies[0]);
    Engine::Destroy(copies[3]);
    Engine::Step();
    m->DestroyAllEnemies();
    Engine::Step();
    EXPECT_TRUE(Copies().empty());
    EXPECT_TRUE(m->AllEnemies().empty());
    EXPECT_EQ(GameManager::Instance().totalAISpawned, 5);
    EXPECT_EQ(m->WaveIndex(), 3);

    // Called again once done: every wave again from the first.
    m->EWMAwake();
    RunSeconds(5.1);
    EXPECT_EQ(Copies().size(), 5u);
    EXPECT_EQ(GameManager::Instance().totalAISpawned, 5);
}

TEST(EnemyWaveManager, ASecondCallDuringTheWaitOrNoWavesAtAllReadNothingPastTheList) {
    EnemyWaveManager* m = WaveManager({2, 1});
    m->EWMAwake();
    RunSeconds(2);
    m->EWMAwake();
    LogCapture log;
    RunSeconds(6);
    EXPECT_EQ(Copies().size(), 3u) << "the waves are filled once";
    EXPECT_EQ(m->AllEnemies().size(), 3u);
    EXPECT_EQ(GameManager::Instance().totalAISpawned, 3);
    EXPECT_EQ(Level(log, LogLevel::Error), 0);

    EnemyWaveManager* none = WaveManager({});
    none->EWMAwake();
    RunSeconds(6);
    EXPECT_EQ(none->AllEnemies().size(), 0u);
    EXPECT_EQ(Level(log, LogLevel::Error), 0);
}

TEST(EnemyWaveManager, WaitsForCanspawnWithoutHoldingUpTheFrameAndResumesWithTheSameWave) {
    EnemyWaveManager* m = WaveManager({2, 2});
    m->canspawn = false;
    m->EWMAwake();
    const int frame = Engine::Frame();
    RunSeconds(8);
    EXPECT_EQ(Engine::Frame(), frame + 480) << "the frame loop goes on";
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(m->WaveIndex(), 0);
    m->canspawn = true;
    Engine::RunFrames(2);
    EXPECT_EQ(Copies().size(), 4u);
    EXPECT_EQ(m->WaveIndex(), 2);
}

TEST(EnemyWaveManager, NoTemplatesOrAnObjectGoneDuringTheWaitPlaceNothing) {
    EnemyWaveManager* empty = WaveManager({0, 2, 1}, 0);
    LogCapture log;
    empty->EWMAwake();
    RunSeconds(5.1);
    EXPECT_TRUE(Copies().empty());
    EXPECT_EQ(Level(log, LogLevel::Error), 1) << "one error at the first placement, no later wave";
    EXPECT_EQ(empty->WaveIndex(), 1);
    EXPECT_EQ(GameManager::Instance().totalAISpawned, 0);

    EnemyWaveManager* m = WaveManager({2});
    m->EWMAwake();
    RunSeconds(1);
    m->sceneObject()->SetActive(false);
    RunSeconds(5);
    m->sceneObject()->SetActive(true);
    RunSeconds(5);
    EXPECT_TRUE(Copies().empty()) << "the routine ended with its object";
}
