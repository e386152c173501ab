// What the sound output hears of the engine's audio sources: the play feed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/kit/PointSound.h"

using namespace engine;

namespace {

// Draining empties the queue, so each call returns just the plays queued since the last drain,
// oldest first.
std::vector<AudioPlay> DrainAll() {
    std::vector<AudioPlay> plays;
    AudioFeed::Drain([&](const AudioPlay& p) { plays.push_back(p); });
    return plays;
}

// The part of a play that can be compared exactly as a whole. Position and volumes are left out
// and checked one by one, the volumes with a float tolerance.
struct Heard {
    AudioPlay::Kind kind;
    std::string clip;
    bool looped;
    std::uint32_t source;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard> Summary(const std::vector<AudioPlay>& plays) {
    std::vector<Heard> out;
    for (const AudioPlay& p : plays) out.push_back({p.kind, p.clip, p.looped, p.source});
    return out;
}

// Lets a failed comparison print readable plays. It has to stand in the namespace of Heard, where
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
    return os << (h.kind == AudioPlay::Kind::Play ? "play " : "stop ") << h.clip << (h.looped ? " looped" : "")
              << " #" << h.source;
}

// A level's music loop and a sound source on the player, as the game's scenes set them up.
struct Stage {
    AudioSource* music = nullptr;
    AudioSource* voice = nullptr;
};

Stage BuildStage() {
    Stage stage;
    // The builder writes through a reference to the local stage, so the scene may be loaded only
    // while this function is still running. The LoadScene call below runs it at once, which fills
    // both pointers before the return.
    Engine::RegisterScene("Stage", [&stage] {
        SceneObject* loop = Engine::CreateObject("Loop");
        loop->SetPosition({0, 2, 0});
        stage.music = loop->AddComponent<AudioSource>();
        stage.music->clip = "bgm_night_wind";
        stage.music->loop = true;
        stage.music->playOnAwake = true;
        stage.music->volume = 0.6f;
        SceneObject* player = Engine::CreateObject("Player");
        player->SetPosition({3, 1, -4});
        stage.voice = player->AddComponent<AudioSource>();
        stage.voice->spatialBlend = 1;
        stage.voice->volume = 0.5f;
    });
    Engine::LoadScene("Stage");
    Engine::Step();
    return stage;
}

}  // namespace

// The loop starts and both one-shots are made while the feed is closed. Opening then queues a play
// for each loop still running, with its volume and place, and nothing for the one-shots.
TEST(AudioFeed, OpenedLateItHearsTheLoopsStillPlayingButNoOneShotOfThePast) {
    Stage stage = BuildStage();
    stage.voice->PlayOnce("player_hurt");
    kit::PointSound::Play("zombie_die", {1, 0, 1});
    AudioFeed::Open();
    const std::vector<AudioPlay> plays = DrainAll();
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "bgm_night_wind");
    EXPECT_TRUE(plays[0].looped);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);
    EXPECT_EQ(plays[0].position, Vec3(0, 2, 0));
    ASSERT_EQ(stage.voice->History().size(), 1u) << "closed, the sources still keep their own record";
    EXPECT_EQ(stage.voice->History()[0].clip, "player_hurt");

    // This stop is queued while the feed is open, and Close throws it away. The reopened feed must
    // then be empty, since no loop is running any more.
    stage.music->Stop();
    AudioFeed::Close();
    AudioFeed::Open();
    EXPECT_TRUE(DrainAll().empty()) << "a stopped loop is not heard again";
}

// The feed is opened before the stage is built, so the loop's own start is the first play drained.
// Its source number then identifies the music in every later entry.
TEST(AudioFeed, TellsPlaysAndStopsOfSourcesInOrder) {
    AudioFeed::Open();
    Stage stage = BuildStage();
    const std::uint32_t music = DrainAll().at(0).source;  // the loop started as its scene was built
    ASSERT_NE(music, 0u);

    // The second argument scales the source's own volume: 0.5 * 0.5 gives the 0.25 expected below.
    stage.voice->PlayOnce("player_hurt", 0.5f);
    // A point sound has no lasting source and is told with source 0. That is why the music's
    // number was required to differ from 0 above.
    kit::PointSound::Play("drum_explosion", {10, 0, 5}, {.volume = 0.9f, .minDistance = 2.0f, .maxDistance = 80.0f});
    stage.voice->Stop();  // nothing looped on it: nothing to stop
    // Switching the object off ends its loop and gives one stop; switching it on again gives a
    // play.
    stage.music->sceneObject()->SetActive(false);
    stage.music->sceneObject()->SetActive(true);  // a play-on-awake source starts again when enabled
    stage.music->Stop();
    stage.music->Stop();  // already stopped: told once
    stage.music->Play();
    // The loop is running again here, so destroying its object must give the last stop. The step
    // lets the destruction finish before the feed is drained. From here on the music pointer must
    // not be used, only the number read from it earlier.
    Engine::Destroy(stage.music->sceneObject());
    Engine::Step();

    const std::vector<AudioPlay> plays = DrainAll();
    const std::uint32_t voice = plays.at(0).source;
    // Seven entries for ten calls: the stop on the voice and the repeated stop on the music add
    // nothing, and Step itself plays nothing.
    const std::vector<Heard> expected{
        {AudioPlay::Kind::Play, "player_hurt", false, voice},
        {AudioPlay::Kind::Play, "drum_explosion", false, 0},
        {AudioPlay::Kind::Stop, "", false, music},
        {AudioPlay::Kind::Play, "bgm_night_wind", true, music},
        {AudioPlay::Kind::Stop, "", false, music},
        {AudioPlay::Kind::Play, "bgm_night_wind", true, music},
        {AudioPlay::Kind::Stop, "", false, music},
    };
    EXPECT_EQ(Summary(plays), expected);
    EXPECT_NE(voice, music);

    // Where and how loud: the source's place and volume, the kit's own mix settings.
    EXPECT_EQ(plays[0].position, Vec3(3, 1, -4));
    EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(plays[0].spatialBlend, 1.0f);
    EXPECT_EQ(plays[1].position, Vec3(10, 0, 5));
    EXPECT_FLOAT_EQ(plays[1].volume, 0.9f);
    EXPECT_FLOAT_EQ(plays[1].minDistance, 2.0f);
    EXPECT_FLOAT_EQ(plays[1].maxDistance, 80.0f);
    // Entry 3 is the loop started by SetActive(true): it carries the source's volume again, and
    // the spatial blend of 0 that the stage never changed.
    EXPECT_FLOAT_EQ(plays[3].volume, 0.6f);
    EXPECT_FLOAT_EQ(plays[3].spatialBlend, 0.0f);
    EXPECT_TRUE(DrainAll().empty()) << "a drain hands each play over once";
}

// Nothing is drained while the loop runs, so the first kCapacity plays fill the queue and the last
// 10 find no room. The kept clips are numbered 0 to kCapacity - 1.
TEST(AudioFeed, AFullQueueDropsTheNewestAndCountsThem) {
    AudioFeed::Open();
    const std::size_t extra = 10;
    for (std::size_t i = 0; i < AudioFeed::kCapacity + extra; ++i)
        AudioSource::PlayClipAt("shot_smg" + std::to_string(i), {});
    const std::vector<AudioPlay> plays = DrainAll();
    ASSERT_EQ(plays.size(), AudioFeed::kCapacity);
    EXPECT_EQ(plays.front().clip, "shot_smg0");
    EXPECT_EQ(plays.back().clip, "shot_smg" + std::to_string(AudioFeed::kCapacity - 1));
    // Read after the drain: handing out the queue does not reset the count.
    EXPECT_EQ(AudioFeed::Dropped(), extra);

    AudioSource::PlayClipAt("reload", {});
    EXPECT_EQ(DrainAll().size(), 1u) << "a drained queue takes plays again";
}

// The callback queues a new play for each one it receives. If a drain also handed those out, every
// echo would make another echo and the drain would not end.
TEST(AudioFeed, PlaysMadeWhileDrainingWaitForTheNextDrain) {
    AudioFeed::Open();
    AudioSource::PlayClipAt("zombie_bite", {});
    AudioSource::PlayClipAt("player_hurt", {});
    std::vector<std::string> first;
    AudioFeed::Drain([&](const AudioPlay& p) {
        first.push_back(p.clip);
        AudioSource::PlayClipAt("echo_of_" + p.clip, {});
    });
    EXPECT_EQ(first, (std::vector<std::string>{"zombie_bite", "player_hurt"}));
    std::vector<std::string> second;
    for (const AudioPlay& p : DrainAll()) second.push_back(p.clip);
    EXPECT_EQ(second, (std::vector<std::string>{"echo_of_zombie_bite", "echo_of_player_hurt"}));
}

// The first pickup is queued and then dropped by Close, the second is made while closed and never
// queued. Neither is a loop, so reopening brings back nothing.
TEST(AudioFeed, ClosingForgetsWhatWasQueued) {
    AudioFeed::Open();
    AudioSource::PlayClipAt("pickup_health", {});
    AudioFeed::Close();
    AudioSource::PlayClipAt("pickup_health", {});
    EXPECT_FALSE(AudioFeed::IsOpen());
    AudioFeed::Open();
    EXPECT_TRUE(DrainAll().empty());
}
