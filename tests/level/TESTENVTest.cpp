// The test stage's starter: hidden player and HUD until a start is chosen.
#include <gtest/gtest.h>

#include <string>

#include "level/TESTENV.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Operations.h"
#include "platform/input/Input.h"
#include "platform/kit/PlayerController.h"

using engine::Engine;
using engine::SceneObject;
using engine::Vec3;

namespace {

// Index i becomes the position of stage->spwanpostion[i]. All four differ from each other and from
// the player's first position of (5, 1, 5), so a matching position shows both that the player
// moved and which place was used.
const Vec3 kPlaces[4] = {{-20, 1, -20}, {0, 1, -20}, {0, 1, 0}, {0, 1, 20}};

class TestStage : public ::testing::Test {
protected:
    engine::LogCapture log;
    TESTENV* stage = nullptr;
    engine::Ref<SceneObject> player, hud, panel;
    const engine::Quat facing = engine::Quat::Euler(0, 30, 0);

    // Creates the player, HUD and panel, wires the last two into the stage and adds the first
    // `places` entries of kPlaces as start places. A count above 4 would read past the end of
    // kPlaces.
    void Build(int places) {
        engine::BuildScope scope;
        player = Engine::CreateObject("Player");
        player->position = {5, 1, 5};
        player->rotation = facing;
        player->AddComponent<kit::PlayerController>();
        hud = Engine::CreateObject("fpsUI");
        panel = Engine::CreateObject("PSELECPANEL");
        stage = Engine::CreateObject("TESTENV")->AddComponent<TESTENV>();
        stage->fpsUI = hud;
        stage->PSELECPANEL = panel;
        for (int i = 0; i < places; ++i) {
            SceneObject* spot = Engine::CreateObject("Start" + std::to_string(i));
            spot->position = kPlaces[i];
            // The places are turned by -90 degrees and the player by 30, so copying a place's
            // rotation along with its position would fail the rotation check.
            spot->rotation = engine::Quat::Euler(0, -90, 0);
            stage->spwanpostion.push_back(spot);
        }
    }
};

}  // namespace

TEST_F(TestStage, PlayerAndHudWaitHiddenUntilAButtonStartsThePlayerAtItsPlace) {
    // Through the operations the buttons are bound to.
    struct Row {
        const char* button;
        int place;
    };
    // The button number is not a plain index minus one: level1 to level3 use places 1 to 3, and
    // level4 uses place 0.
    const Row rows[] = {{"TESTENV.level1", 1}, {"TESTENV.level2", 2}, {"TESTENV.level3", 3}, {"TESTENV.level4", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE("place " + std::to_string(row.place));
        // Hidden beforehand, so the later check shows that starting the stage brought the pointer
        // back.
        platform::Input::SetPointerVisible(false);
        Build(4);
        Engine::Step();
        EXPECT_TRUE(platform::Input::pointerVisible());
        EXPECT_FALSE(player->ownActive());
        EXPECT_FALSE(hud->ownActive());
        EXPECT_TRUE(panel->ownActive());

        ASSERT_TRUE(engine::Operations::Call(row.button, {}).ok);
        EXPECT_EQ(player->GetPosition(), kPlaces[row.place]);
        EXPECT_EQ(player->GetRotation(), facing) << "the player keeps its rotation";
        EXPECT_TRUE(player->ownActive());
        EXPECT_TRUE(hud->ownActive());
        EXPECT_FALSE(panel->ownActive());
        // The next row builds objects with the same names, so this row's have to go first. The
        // loop below still reads the list through stage, so it relies on the object surviving
        // Destroy until the following Step.
        for (SceneObject* o : {player.Get(), hud.Get(), panel.Get(), stage->sceneObject()}) Engine::Destroy(o);
        for (auto& spot : stage->spwanpostion) Engine::Destroy(spot.Get());
        Engine::Step();
    }
}

TEST_F(TestStage, AMissingStartPlaceIsReportedAndStartsNothing) {
    // Two places fill indices 0 and 1. level3 asks for index 3, which is absent, while level1 asks
    // for index 1 and can still start the player afterwards.
    Build(2);
    Engine::Step();
    stage->level3();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Start place 3 has not been assigned in the inspector !"));
    EXPECT_FALSE(player->ownActive());
    EXPECT_FALSE(hud->ownActive());
    EXPECT_TRUE(panel->ownActive()) << "the tester can still pick another place";
    stage->level1();
    EXPECT_TRUE(player->ownActive());
}
