/*
 * Builds the level map scene, with twenty level buttons on two pages, arrows to switch between
 * them, back and play buttons and a loading screen. A LevelSelection component receives buttons,
 * locks and rings in three parallel lists where entry n - 1 belongs to level n, so the levels must
 * be built in rising order. The place names come from the loaded game data, the button count from
 * a constant.
 */
#include "content/LevelSelectionScene.h"

#include <string>

#include "content/Builders.h"
#include "content/GameData.h"
#include "content/TextFiles.h"
#include "menus/LevelSelection.h"
#include "menus/ListButton.h"
#include "platform/engine/Engine.h"
#include "platform/text/Texts.h"

namespace content {

namespace {

constexpr int kLevels = 20;
// Matches the five by two grid of LevelSlot. Two pages are built, which is room for 20 levels in
// all.
constexpr int kPerPage = 10;
constexpr Color kBackdrop{0.08f, 0.1f, 0.08f, 1.0f};
constexpr Color kLoadingBackdrop{0.0f, 0.0f, 0.0f, 0.85f};

// Two rows of five on a page.
constexpr CanvasRect LevelSlot(int onPage) {
    // The remainder gives the column and the whole division the row. Level 8 has onPage 7, so
    // column 2 and row 1, which puts it at x 570, y 390; level 18 takes the same place on the
    // second page.
    return {190.0f + 190.0f * static_cast<float>(onPage % 5), 200.0f + 190.0f * static_cast<float>(onPage / 5), 140,
            140};
}

void BuildLevelButton(LevelSelection& map, SceneObject* page, int level) {
    const CanvasRect slot = LevelSlot((level - 1) % kPerPage);
    const std::string number = std::to_string(level);
    // The click argument is 0 on every button; what tells the levels apart is the Number set on
    // the ListButton below.
    engine::Button* button = PushButton("Level" + number, page, slot, "ListButton.OnClick", {0LL}, number);
    auto* list = button->sceneObject()->AddComponent<ListButton>();
    list->Number = level;
    list->butonNO = button->sceneObject()->GetComponent<engine::Text>();
    map.LevelButtons.push_back(button);

    // The place the level is fought in, small along the tile's top.
    const std::vector<LevelRow>& rows = LoadedGameData().levels;
    // Levels count from 1 and rows from 0. The size is tested first so that the index is valid; a
    // level without a row or with an empty title simply gets no place name.
    if (static_cast<size_t>(level) <= rows.size() && !rows[static_cast<size_t>(level) - 1].title.empty()) {
        // Created empty because the text is set right after, from the level's key and the row's
        // title as the English wording.
        engine::Text* place = Label("Place" + number, button->sceneObject(), {slot.x + 6, slot.y + 10, slot.width - 12, 28},
                                    std::string(), Color(0.78f, 0.84f, 0.78f), 20);
        platform::Texts::SetWithEnglish(*place, LevelTitleKey(level), rows[static_cast<size_t>(level) - 1].title);
    }

    // Ends 2 short of the tile's lower right corner (90 + 48 = 138 of 140). Locks are left
    // showing, rings are switched off.
    SceneObject* lock = Picture("Lock" + number, button->sceneObject(), {slot.x + 90, slot.y + 90, 48, 48}, "lock",
                               Color(0.9f, 0.8f, 0.2f))->sceneObject();
    map.locks.push_back(lock);
    // Reaches 10 beyond the 140 wide tile on each side, hence 160.
    SceneObject* ring = Picture("Ring" + number, button->sceneObject(), {slot.x - 10, slot.y - 10, 160, 160}, "ring",
                               Color(0.3f, 1.0f, 0.3f, 0.8f))->sceneObject();
    ring->SetActive(false);
    map.Ring.push_back(ring);
}

void BuildLevelSelectionScene() {
    SceneObject* canvas = Object("Canvas");
    Picture("Background", canvas, kFullCanvas, "level_map", kBackdrop);
    Label("Title", canvas, {340, 40, 600, 80}, Words{"map.title"}, Color::White(), 56);

    auto* map = Object("LevelSelection")->AddComponent<LevelSelection>();
    map->PreviousScene = Scenes::MainMenu;
    map->NextScene = Scenes::PlayerSelection;
    map->Locked = true;
    map->PlayableLevels = kLevels;

    SceneObject* first = Object("PreviousPenel", canvas);
    SceneObject* second = Object("NextPanel", canvas);
    // Levels 1 to 10 go on the first page, 11 to 20 on the second.
    for (int level = 1; level <= kLevels; ++level) BuildLevelButton(*map, level <= kPerPage ? first : second, level);
    // The map opens on the first page, so the second page and the left arrow below both start
    // switched off. These three states have to agree.
    second->SetActive(false);
    map->PreviousPenel = first;
    map->NextPanel = second;

    map->Rightbtn = PushButton("Rightbtn", canvas, {1160, 330, 90, 90}, "LevelSelection.showNextpanel", {}, ">")
                        ->sceneObject();
    SceneObject* left = PushButton("leftbtn", canvas, {30, 330, 90, 90}, "LevelSelection.showPreviousPanel", {}, "<")
                           ->sceneObject();
    left->SetActive(false);
    map->leftbtn = left;

    PushButton("BackButton", canvas, {40, 600, 200, 80}, "LevelSelection.BackBtn", {}, Words{"common.back"});
    PushButton("PlayButton", canvas, {1040, 600, 200, 80}, "LevelSelection.Start_fun", {}, Words{"common.play"});

    // Has no parent, so it stands apart from the canvas that holds the map.
    SceneObject* loading = Panel("LoadingScreen", nullptr, kLoadingBackdrop, Words{"common.loading"});
    Layer(loading, engine::ModalLayer::Kind::Result);
    map->FillBar = Bar("FillBar", loading, {340, 600, 600, 24}, 0, 1, 0);
    loading->SetActive(false);  // built closed: the map's taps before its first frame reach it
    map->LoadingScreen = loading;
}

}  // namespace

void RegisterLevelSelectionScene() { engine::Engine::RegisterScene("LevelSelection", BuildLevelSelectionScene); }

}  // namespace content
