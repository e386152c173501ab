// Captions for sounds: the side a placed sound came from as the listener
// faces, none while it is in sight, a line renewed instead of doubled, the
// newest three kept, each gone after its seconds; and, in the real level with
// captions on, a zombie biting the player from behind is captioned with that.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/WindowGame.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/kit/AI.h"
#include "platform/kit/PlayerController.h"
#include "platform/present/SoundCaptions.h"
#include "platform/settings/Settings.h"
#include "support/TempFolder.h"

namespace {

using engine::Vec3;
using present::SoundCaptions;

TEST(SoundCaptions, ThePlacedSoundsSideAsTheListenerFacesIt) {
    struct Case {
        Vec3 at, facing;
        const char* side;
    };
    const Case cases[] = {
        {{0, 0, 5}, {0, 0, 1}, "AHEAD"},  {{0, 0, -5}, {0, 0, 1}, "BEHIND"}, {{5, 0, 0}, {0, 0, 1}, "RIGHT"},
        {{-5, 0, 0}, {0, 0, 1}, "LEFT"},  {{5, 0, 0}, {1, 0, 0}, "AHEAD"},   {{0, 0, 5}, {1, 0, 0}, "LEFT"},
        {{0, 3, -5}, {0, -0.5f, 0.8f}, "BEHIND"},  // height and the camera's pitch do not count
    };
    for (const Case& c : cases) EXPECT_EQ(SoundCaptions::Side(c.at, {}, c.facing), c.side) << c.side;
}

TEST(SoundCaptions, OutOfSightWithItsSideRenewedNotDoubledAndGoneInTime) {
    SoundCaptions::Describe("test_bite", "BITES", true);
    SoundCaptions::Describe("test_chime", "CHIME", false);
    SoundCaptions captions;
    const Vec3 facing{0, 0, 1};
    captions.Heard("test_bite", {1, 0, 5}, {}, facing, 0);  // in front, in sight: nothing to say
    captions.Heard("not_described", {0, 0, -5}, {}, facing, 0);
    EXPECT_TRUE(captions.Lines(0.1f).empty());
    captions.Heard("test_bite", {0, 0, -5}, {}, facing, 1);
    captions.Heard("test_chime", {0, 0, 5}, {}, facing, 1.5f);  // not placed: shown wherever it plays
    captions.Heard("test_bite", {0, 0, -4}, {}, facing, 2);
    EXPECT_EQ(captions.Lines(2), (std::vector<std::string>{"CHIME", "BITES - BEHIND"}));
    captions.Heard("test_bite", {5, 0, 0}, {}, facing, 2.5f);
    captions.Heard("test_bite", {-5, 0, 0}, {}, facing, 2.6f);
    EXPECT_EQ(captions.Lines(2.7f), (std::vector<std::string>{"BITES - BEHIND", "BITES - RIGHT", "BITES - LEFT"}))
        << "the newest three";
    EXPECT_EQ(captions.Lines(2 + SoundCaptions::kShownSeconds),
              (std::vector<std::string>{"BITES - RIGHT", "BITES - LEFT"}));
    EXPECT_TRUE(captions.Lines(10).empty());
}

// The level played through the console with the window's captions listening: the player faces
// away from the zombie that bites, and the caption says it bites from behind. With captions off
// (the default) the same bites say nothing.
TEST(SoundCaptions, AZombieBitingFromBehindIsCaptionedWithItsSide) {
    for (const bool on : {false, true}) {
        testsupport::TempFolder folder;
        std::ostringstream out;
        app::ConsoleOptions options;
        options.dataDir = folder.Path().string();
        options.scene = "GamePlay";
        options.seed = 11;
        app::Console console(options, out);
        console.Execute("set GameManager.CurrentLevel 2");
        console.Execute("load GamePlay");
        console.Execute("set PlayerController.hitPoints 1000000");
        console.Execute("frames 1");
        platform::Settings::Set(platform::Settings::Captions, on ? 1 : 0);
        SoundCaptions captions;
        engine::AudioWatch::Set([&captions](const engine::AudioClip& clip, Vec3 at, bool placed) {
            app::HearForCaptions(captions, clip, at, placed);
        });
        bool heard = false;
        std::vector<std::string> seen;
        for (int step = 0; step < 60 * 60 && !heard; ++step) {
            // Every frame, the back to the nearest zombie.
            kit::PlayerController* player = engine::Engine::FindFirst<kit::PlayerController>();
            ASSERT_NE(player, nullptr);
            const Vec3 me = player->sceneObject()->GetPosition();
            const kit::AI* nearest = nullptr;
            float best = 1e9f;
            for (const auto& mind : kit::AI::Pack())
                if (const kit::AI* m = mind.Get()) {
                    const Vec3 d = m->sceneObject()->GetPosition() - me;
                    if (const float dist = d.x * d.x + d.z * d.z; dist < best) best = dist, nearest = m;
                }
            if (nearest) {
                const Vec3 z = nearest->sceneObject()->GetPosition();
                player->LookAt({2 * me.x - z.x, me.y + 1.6f, 2 * me.z - z.z});
            }
            console.Execute("frames 1");
            for (const std::string& line : captions.Lines(static_cast<float>(engine::Time::realTime()))) {
                seen.push_back(line);
                heard = heard || line == "ZOMBIE BITES - BEHIND";
            }
        }
        engine::AudioWatch::Set({});
        if (on) {
            EXPECT_TRUE(heard) << "captions seen: " << seen.size();
            EXPECT_TRUE(std::none_of(seen.begin(), seen.end(), [](const std::string& l) { return l == "ZOMBIE BITES - AHEAD"; }));
        } else {
            EXPECT_TRUE(seen.empty()) << seen.front();
            EXPECT_NE(out.str().find("event sound zombie_bite"), std::string::npos) << "the zombies bit all the same";
        }
    }
}

}  // namespace
