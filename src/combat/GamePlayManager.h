#pragma once
// The zombie mode of a level: at creation it gives the player the guns bought
// in the shop and the chosen gun to start with; before its first frame it
// resets the level's score, places the mode template "mode2" and the level's
// variant (recorded for a retry); every frame it shows the coins and the
// score on the HUD and the result dialogs. The class-wide counters are the
// running level's score, raised by the kill step and the head-shot award.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Widgets.h"

namespace kit {
class WeaponRack;
class Weapon;
}  // namespace kit

class GamePlayManager : public engine::Component {
public:
    static void ResetForNewProcess();  // back to a fresh process's state
    engine::Ref<engine::SceneObject> IntroPanel;
    engine::Ref<kit::WeaponRack> weapon;
    int Coins = 0;
    engine::Ref<engine::Text> RemainingCoins;
    engine::Vec3 pos1, pos2, pos3, pos4, pos5;  // pos2: where "mode2" goes; the others are not read
    std::vector<engine::Template> Spawnlevels;
    engine::Ref<engine::SceneObject> spwanpostion;  // spelled as the game has it: docs/glossary.md
    int RandomInt = 0;
    std::vector<engine::Template> Spawnlevels2;  // the set the level uses: template n - 1 for level n
    engine::Ref<engine::SceneObject> spwanpostion2;
    int RandomInt2 = 0;
    std::vector<engine::Template> Spawnlevels3;
    engine::Ref<engine::SceneObject> spwanpostion3;
    int RandomInt3 = 0;
    std::vector<engine::Template> Spawnlevels4;
    engine::Ref<engine::SceneObject> spwanpostion4;
    int RandomInt4 = 0;
    std::vector<engine::Template> Spawnlevels5;
    engine::Ref<engine::SceneObject> spwanpostion5;
    int RandomInt5 = 0;
    engine::Ref<engine::Text> Headshoottext, HeadshoottextFaild;
    engine::Ref<engine::Text> TotalKillsText, TotalKillsTextfaild;
    engine::Ref<engine::Text> RewardText, RewardTextfaild;

    static engine::Ref<kit::Weapon> MyWeapon;
    static int TotalEnimes;  // spelled as the game has it: docs/glossary.md
    static int TotalWaves;
    static int HeadShoots;  // spelled as the game has it: docs/glossary.md
    static int Totalkills;
    static int Reward;
    static engine::Ref<GamePlayManager> instance;

    void intro_panel(bool show);
    void Retry() {}
    void spawnRnadom1();
    void spawnRnadom2();  // spelled as the game has it: docs/glossary.md
    void spawnRnadom3();
    void spawnRnadom4();
    void spawnRnadom5();

    void Awake() override;
    void Start() override;
    void Update() override;

    // (Totalkills + HeadShoots / 2) x 100, held inside the 32-bit range.
    static int RewardFor(int kills, int headShots);

private:
    bool SpawnSet2();
    // Steps 2 to 4 of a placement; false when the template could not be placed.
    bool Place(const char* operation, const char* setName, const std::vector<engine::Template>& set,
               const engine::Ref<engine::SceneObject>& at, int& indexField, int index, bool clearRetryFirst);
};
