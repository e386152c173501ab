/*
 * Builds the gun shop and fills the PlayerSelection component that runs it. Each gun from ShopGuns
 * adds an entry to the lists of players, models and prices in the same pass, so one index stands
 * for the same gun in all of them, in its text keys and in its button's handler name. Labels left
 * empty here are kept in the component's fields for it to write. The panels come last, over the
 * canvas, and start closed.
 */
#include "content/PlayerSelectionScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Builders.h"
#include "content/Weapons.h"
#include "menus/PlayerSelection.h"
#include "content/TextFiles.h"
#include "platform/engine/Engine.h"
#include "platform/text/Texts.h"

namespace content {

namespace {

constexpr Color kBackdrop{0.07f, 0.07f, 0.09f, 1.0f};
constexpr Color kPanelBackdrop{0.0f, 0.0f, 0.0f, 0.8f};
constexpr Color kBarColor{0.95f, 0.6f, 0.1f, 1.0f};

// A fight value as a bar of 0 to 100, against the best of the shop's guns.
int Stat(float value, float best) {
    // A gun with 30 where the best has 120 gets 25. The clamp keeps the result within 0 to 100,
    // and a best of zero gives 0 instead of a division by zero.
    return best > 0 ? static_cast<int>(std::lround(std::clamp(value / best, 0.0f, 1.0f) * 100.0f)) : 0;
}

// A stat's caption (a text the shop declares but never writes) and its bar.
engine::Image* StatBar(const std::string& barName, const std::string& captionName, Words caption,
                       SceneObject* parent, float y, engine::Ref<engine::Text>& captionField) {
    // The field is passed by reference, so the caption lands directly in the caller's component,
    // while the bar is handed back as the result.
    captionField = Label(captionName, parent, {760, y, 180, 36}, caption, Color::White(), 26);
    // The offset of 6 centres the bar, 24 high, on its caption's row of 36.
    engine::Image* bar = Picture(barName, parent, {950, y + 6, 280, 24}, "bar_fill", kBarColor);
    bar->SetFillAmount(0);
    return bar;
}

// Builds the three panels with no parent, each on its own layer, and stores them in the shop so
// that it can open them later.
void BuildPanels(PlayerSelection& shop) {
    SceneObject* purchased = Panel("PurchasedPanel", nullptr, kPanelBackdrop, Words{"shop.purchased"});
    engine::Button* ok =
        PushButton("PurchasedOkButton", purchased, {540, 440, 200, 72}, "PlayerSelection.PurchasedOk", {}, Words{"common.ok"});
    Layer(purchased, engine::ModalLayer::Kind::Dialog, ok, ok);
    purchased->SetActive(false);
    shop.PurchasedPanel = purchased;

    SceneObject* poor = Panel("InsuffCoinsPanel", nullptr, kPanelBackdrop, Words{"shop.notEnough"});
    Label("InsuffCoinsText", poor, {340, 240, 600, 80}, Words{"shop.watchVideo"}, Color::White(), 32);
    PushButton("WatchAdButton", poor, {400, 440, 220, 72}, "PlayerSelection.watchadd", {}, Words{"shop.plusCoins"});
    engine::Button* close =
        PushButton("ClosePanelButton", poor, {660, 440, 220, 72}, "PlayerSelection.closepanel", {}, Words{"common.close"});
    Layer(poor, engine::ModalLayer::Kind::Dialog, close, close);
    poor->SetActive(false);
    shop.InsuffCoinsPanel = poor;

    SceneObject* loading = Panel("LoadingScreen", nullptr, kPanelBackdrop, Words{"common.loading"});
    // Unlike the two dialogs, this layer is given no buttons, as there is nothing to press while
    // loading.
    Layer(loading, engine::ModalLayer::Kind::Result);
    shop.Selection_UI.FillBar = Bar("FillBar", loading, {340, 600, 600, 24}, 0, 1, 0);
    loading->SetActive(false);
    shop.Selection_UI.LoadingScreen = loading;
}

void BuildPlayerSelectionScene() {
    SceneObject* canvas = Object("Canvas");
    Picture("Background", canvas, kFullCanvas, "gun_shop", kBackdrop);
    Label("Title", canvas, {340, 24, 600, 72}, Words{"shop.title"}, Color::White(), 56);

    auto* shop = Object("PlayerSelection")->AddComponent<PlayerSelection>();
    shop->PreviousScene = Scenes::LevelSelection;
    shop->NextScene = Scenes::CutScenZombie;
    // A reference, not a copy: everything assigned to ui below is written into the component
    // itself.
    Selection_Elements& ui = shop->Selection_UI;

    shop->CurentCash = Label("CurentCash", canvas, {1040, 30, 220, 56}, "$0", Color(1, 0.85f, 0.2f), 40);
    shop->GunPriceTxt = Label("GunPriceTxt", canvas, {460, 520, 360, 56}, "", Color(1, 0.85f, 0.2f), 40);
    ui.InfoText = Label("InfoText", canvas, {760, 360, 480, 140}, "", Color::White(), 24);
    // The gun on show, large, where the player looks first: the left half under its name.
    ui.InfoImage = Picture("InfoImage", canvas, {160, 200, 430, 250}, "");  // between the < and > buttons
    // The bars' field names do not say what they show: Speed_Bar is range, Handling_Bar is
    // accuracy and Acceleration_Bar is damage. The caption fields carry the right names.
    ui.Speed_Bar = StatBar("Speed_Bar", "RangeText", Words{"shop.range"}, canvas, 230, ui.RangeText);
    ui.Handling_Bar = StatBar("Handling_Bar", "AccuracyText", Words{"shop.accuracy"}, canvas, 272, ui.AccuracyText);
    ui.Acceleration_Bar = StatBar("Acceleration_Bar", "DamageText", Words{"shop.damage"}, canvas, 314, ui.DamageText);

    const std::vector<const WeaponRow*> guns = ShopGuns();
    // Range and damage are measured against the best gun in this list, so adding a stronger gun
    // shortens the bars of the others. Accuracy is taken from the table as it is.
    float bestRange = 0, bestDamage = 0;
    for (const WeaponRow* g : guns) {
        bestRange = std::max(bestRange, g->range);
        bestDamage = std::max(bestDamage, g->damage);
    }
    // Stands in the scene and not on the canvas; the guns' positions in the table are relative to
    // it.
    SceneObject* stand = Object("GunStand", nullptr, {0, 1, 3});
    for (size_t k = 0; k < guns.size(); ++k) {
        const WeaponRow& g = *guns[k];
        const std::string n = std::to_string(k);
        // This text is what the shop knows as the gun's PlayerObject. All the titles lie on the
        // same spot, so they are readable only while a single one is active.
        engine::Text* title = Label("PlayerObject" + n, canvas, {60, 110, 640, 64}, "", Color::White(), 40);
        platform::Texts::SetWithEnglish(*title, GunTextKey(k, "title"), std::string(g.shop.title));
        SceneObject* plate = title->sceneObject();
        // Has no area and is switched off, so it is never drawn itself; it carries the gun's
        // picture name, while InfoImage is the large picture on screen.
        engine::Image* picture = Picture("imgInfo" + n, canvas, {0, 0, 0, 0}, std::string(g.shop.picture));
        picture->sceneObject()->SetActive(false);
        // The named fields must stay in the order the struct declares them, or this does not
        // compile.
        shop->Players.push_back({.Name = std::string(g.name),
                                 .Info = std::string(g.shop.info),
                                 .InfoKey = GunTextKey(k, "info"),
                                 .imgInfo = picture,
                                 .PlayerObject = plate,
                                 .Range = Stat(g.range, bestRange),
                                 .Accurracy = g.shop.accuracy,
                                 .Damage = Stat(g.damage, bestDamage),
                                 .Locked = false,
                                 .LevelRequired = g.shop.levelRequired});
        const ModelPart& look = g.shop.stand;
        // Model and price are added in the same turn of the loop as the entry above; skipping one
        // for some gun would shift the index of every later gun.
        shop->Gun.push_back(Solid("Gun" + n, look.shape, look.size, look.color, look.at, stand));
        shop->GunPrices.push_back(g.shop.price);
        // The number is part of the handler's name, as in "PlayerSelection.GunNumer0", so each gun
        // needs a handler of its own. Buttons are 80 apart: the eighth ends at 690, and a
        // thirteenth would run into the Buy button at 1040.
        PushButton("Gun" + n + "Button", canvas, {60.0f + 80.0f * static_cast<float>(k), 620, 70, 70},
                   "PlayerSelection.GunNumer" + n, {}, n);
    }

    ui.PrevBtn = PushButton("PrevButton", canvas, {60, 300, 90, 90}, "PlayerSelection.Previous", {}, "<")->sceneObject();
    ui.NextBtn = PushButton("NextButton", canvas, {600, 300, 90, 90}, "PlayerSelection.Next", {}, ">")->sceneObject();
    shop->BuyButton = PushButton("BuyButton", canvas, {1040, 600, 200, 80}, "PlayerSelection.Buy", {}, Words{"shop.buy"})
                          ->sceneObject();
    // Lies on exactly the same rectangle as Buy, so just one of the two should be active at a
    // time. The shop keeps both the object, for showing and hiding, and the button itself.
    engine::Button* play = PushButton("playButton", canvas, {1040, 600, 200, 80}, "PlayerSelection.PlayLevel", {}, Words{"common.play"});
    shop->playButton = play->sceneObject();
    ui.PlayBtn = play;
    PushButton("BackButton", canvas, {1040, 110, 200, 64}, "PlayerSelection.BackBtn", {}, Words{"common.back"});
    BuildPanels(*shop);
}

}  // namespace

void RegisterPlayerSelectionScene() { engine::Engine::RegisterScene("PlayerSelection", BuildPlayerSelectionScene); }

}  // namespace content
