/*
 * Builds a square yard of walls, crates and drums, then a HUD, one armed player and a panel of
 * four start buttons. The TESTENV component ties them together: it is given the start markers, the
 * HUD and the panel, while the buttons name its operations as text. Order counts in two places:
 * the player controller is on the body before ArmPlayer looks for it, and the markers are added in
 * the order of kPlaces.
 */
#include "content/TestStageScene.h"

#include <string>

#include "content/Builders.h"
#include "content/Weapons.h"
#include "level/TESTENV.h"
#include "menus/SceneInitializer.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kit/ExplosiveDrum.h"
#include "platform/kit/PlayerController.h"

namespace content {

namespace {

using engine::Shape;

constexpr float kHalfYard = 25.0f;
constexpr float kWallHeight = 3.0f;

struct StartPlace {
    const char* name;
    Vec3 at;  // the player's centre
};
// Entry 0 is the fourth button's; the others follow their buttons' numbers.
const StartPlace kPlaces[TESTENV::kStartPlaces] = {
    {"StartCorner", {-20, 1, -20}},
    {"StartGate", {0, 1, -20}},
    {"StartCentre", {0, 1, 0}},
    {"StartFarWall", {0, 1, 20}},
};

SceneObject* Block(const std::string& name, Vec3 size, engine::Color color, Vec3 at, SceneObject* parent) {
    SceneObject* o = Solid(name, Shape::Kind::Box, size, color, at, parent);
    o->AddComponent<engine::Collider>(engine::ShapeKind::Box, size);
    return o;
}

void BuildYard() {
    SceneObject* yard = Object("TestYard");
    SceneObject* ground =
        Solid("TestGround", Shape::Kind::Plane, {2 * kHalfYard, 0.1f, 2 * kHalfYard}, Color(0.4f, 0.42f, 0.4f), {}, yard);
    auto* floor = ground->AddComponent<engine::Collider>(engine::ShapeKind::Box, Vec3{2 * kHalfYard, 1, 2 * kHalfYard});
    // The collider is 1 thick and its centre lies 0.5 down, so its top is at height 0, where the
    // ground is drawn.
    floor->center = {0, -0.5f, 0};
    const Color wall{0.55f, 0.55f, 0.58f};
    // Walls are 0.6 thick and centred on the yard's edge, so their inner faces stand at 24.7 and
    // not 25.
    const Vec3 across{2 * kHalfYard, kWallHeight, 0.6f}, along{0.6f, kWallHeight, 2 * kHalfYard};
    Block("WallNorth", across, wall, {0, kWallHeight / 2, kHalfYard}, yard);
    Block("WallSouth", across, wall, {0, kWallHeight / 2, -kHalfYard}, yard);
    Block("WallEast", along, wall, {kHalfYard, kWallHeight / 2, 0}, yard);
    Block("WallWest", along, wall, {-kHalfYard, kWallHeight / 2, 0}, yard);
    // Crates stand at x -9, -3, 3 and 9; y 0.6 is half their height, which rests them on the
    // ground.
    for (int i = 0; i < 4; ++i)
        Block("Crate" + std::to_string(i + 1), {2, 1.2f, 0.8f}, Color(0.45f, 0.36f, 0.24f),
              {-9.0f + 6.0f * static_cast<float>(i), 0.6f, 8}, yard);
    for (int i = 0; i < 2; ++i) {
        SceneObject* drum = Block("Drum" + std::to_string(i + 1), {0.6f, 0.9f, 0.6f}, Color(0.78f, 0.16f, 0.08f),
                                 {-4.0f + 8.0f * static_cast<float>(i), 0.45f, 12}, yard);
        drum->AddComponent<engine::AudioSource>();
        auto* blast = drum->AddComponent<kit::ExplosiveDrum>();
        blast->drum = true;
        blast->explosionSound = "drum_explosion";
    }
}

void BuildTestStage() {
    // Opened from a frozen dialog or straight from the command line, the stage still runs.
    Object("SceneInitializer")->AddComponent<SceneInitializer>();
    BuildYard();

    SceneObject* hud = Object("fpsUI");
    hud->AddComponent<engine::HudLayer>();
    engine::Slider* health = Bar("healthSlider", hud, {20, 20, 300, 24}, 0, 100, 100);
    engine::Image* crosshair = Picture("Crosshair", hud, {628, 348, 24, 24}, "crosshair", Color::White());

    SceneObject* body = Solid("Player", Shape::Kind::Capsule, {0.8f, 1.8f, 0.8f}, Color(0.2f, 0.5f, 0.8f),
                             kPlaces[0].at);
    body->AddComponent<engine::AudioSource>();
    auto* player = body->AddComponent<kit::PlayerController>();
    player->healthSlider = health;
    player->crosshair = crosshair;
    player->hurtSound = "player_hurt";
    ArmPlayer(body);

    auto* stage = Object("TESTENV")->AddComponent<TESTENV>();
    SceneObject* places = Object("StartPlaces");
    // The index in this list is the index in kPlaces: 0 is the corner, 1 the gate, 2 the centre, 3
    // the far wall.
    for (const StartPlace& place : kPlaces) stage->spwanpostion.push_back(Object(place.name, places, place.at));
    stage->fpsUI = hud;

    SceneObject* panel = Panel("PSELECPANEL", nullptr, Color(0, 0, 0, 0.7f), Words{"stage.title"});
    // Captions follow the buttons, not kPlaces: buttons 1 to 3 are entries 1 to 3, and button 4 is
    // entry 0, the corner.
    const char* captions[] = {"stage.gate", "stage.centre", "stage.farWall", "stage.corner"};
    for (int b = 0; b < TESTENV::kStartPlaces; ++b) {
        const std::string n = std::to_string(b + 1);
        // Buttons start at x 190, 430, 670 and 910, leaving 190 free on both sides of a canvas
        // 1280 wide.
        PushButton("StartButton" + n, panel, {190.0f + 240.0f * static_cast<float>(b), 400, 180, 64},
                   "TESTENV.level" + n, {}, Words{captions[b]});
    }
    stage->PSELECPANEL = panel;
}

}  // namespace

void RegisterTestStageScene() { engine::Engine::RegisterScene("TestStage", BuildTestStage); }

}  // namespace content
