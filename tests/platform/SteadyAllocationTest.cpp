// Steady play leaves the heap alone: a routine started and ended over and over
// (a reload every few frames) reuses the frame its last run left and the room
// its table already has, and a sound played over and over keeps only its last
// plays, written over in place. Counting allocations, not timing anything.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

// Under AddressSanitizer routine frames go to the heap on purpose and the
// sanitizer keeps its own operator new, so nothing is counted there.
#if defined(__SANITIZE_ADDRESS__)
#define ZT_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZT_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef ZT_COUNT_ALLOCATIONS
#define ZT_COUNT_ALLOCATIONS 1
#endif

#if ZT_COUNT_ALLOCATIONS
#include "../bench/AllocationCounter.h"
#endif

using namespace engine;

namespace {

long Allocations() {
#if ZT_COUNT_ALLOCATIONS
    return benchsupport::Allocations();
#else
    return 0;
#endif
}

// A reload as the weapons run it: a timed wait, one more frame, the magazine
// filled; a second routine waiting on a condition beside it.
Routine Reload(int* done) {
    co_await WaitForSeconds(0.1);
    co_await NextFrame();
    ++*done;
}

Routine UntilFlag(const bool* flag, int* done) {
    co_await WaitUntil([flag] { return *flag; });
    ++*done;
}

struct Reloader : Component {
    int started = 0;
    int reloaded = 0;
    int flagged = 0;
    bool flag = false;
    void Update() override {
        if (Engine::Frame() % 10 != 0) return;
        ++started;
        StartRoutine(Reload(&reloaded));
        flag = !flag;
        if (flag) StartRoutine(UntilFlag(&flag, &flagged));
    }
};

struct Speaker : Component {
    AudioSource* source = nullptr;
    // Names past the length a string keeps inside itself, of two lengths.
    const AudioClip groan = "a_zombie_groaning_far_off";
    const AudioClip bite = "a_zombie_biting_the_player_hard";
    int plays = 0;
    void Update() override {
        source->PlayOnce(plays % 2 ? groan : bite);
        ++plays;
    }
};

}  // namespace

TEST(SteadyAllocation, RoutinesStartedAndEndedAllFightLongAllocateNothing) {
#if !ZT_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
#endif
    Engine::RegisterScene("Steady", [] {
        Engine::CreateObject("Gun")->AddComponent<Reloader>();
        SceneObject* voice = Engine::CreateObject("Voice");
        Speaker* speaker = voice->AddComponent<Speaker>();
        speaker->source = voice->AddComponent<AudioSource>();
    });
    Engine::LoadScene("Steady");
    Engine::RunFrames(200);  // the first frames of each size and the table's first sweep
    auto* gun = Engine::FindFirst<Reloader>();
    auto* speaker = Engine::FindFirst<Speaker>();
    const int startedBefore = gun->started;
    const int reloadedBefore = gun->reloaded;
    const long before = Allocations();
    Engine::RunFrames(3000);
    EXPECT_EQ(Allocations() - before, 0);
    EXPECT_EQ(gun->started - startedBefore, 300);
    EXPECT_GE(gun->reloaded - reloadedBefore, 299);  // each one ran to its end: its frame went back
    EXPECT_GT(gun->flagged, 100);
    EXPECT_EQ(speaker->source->History().size(), AudioSource::kHistory);
}

// Past its limit a history keeps the newest plays, oldest first.
TEST(SteadyAllocation, SoundHistoryKeepsTheLastPlaysInOrder) {
    SceneObject* o = Engine::CreateObject("Voice");
    AudioSource* source = o->AddComponent<AudioSource>();
    const int total = static_cast<int>(AudioSource::kHistory) + 7;
    for (int k = 0; k < total; ++k) source->PlayOnce("clip" + std::to_string(k));
    const auto& history = source->History();
    ASSERT_EQ(history.size(), AudioSource::kHistory);
    for (size_t i = 0; i < history.size(); ++i) EXPECT_EQ(history[i].clip, "clip" + std::to_string(7 + i)) << i;
}
