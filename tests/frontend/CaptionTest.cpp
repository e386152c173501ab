// Every caption of every scene set into its rectangle with the face and the
// fit the window draws with (frontend::TextMeasure), and every picture a scene
// names checked against the renderer's drawings. Two sweeps: every object of
// every scene, shown or not, with each wording a text can take (the device
// words, the reasons a level is lost, the briefings typed in); then the
// screens a player meets, as drawn, where no two texts may cover each other.
// And the measure against what the face draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Console.h"
#include "app/WindowGame.h"
#include "frontend/Renderer.h"
#include "frontend/TextFit.h"
#include "frontend/Typeface.h"
#include "level/GameController.h"
#include "menus/DeviceWords.h"
#include "menus/PlayerSelection.h"
#include "menus/TypeWriter.h"
#include "menus/soudddss.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"
#include "platform/input/Input.h"
#include "platform/present/DrawView.h"
#include "platform/settings/Settings.h"
#include "platform/text/Texts.h"
#include "support/TempFolder.h"

namespace {

using engine::CanvasRect;

// Below this share of the size asked for a caption no longer reads as the designer meant: the rectangle is too small.
constexpr float kSmallestShare = 0.6f;

class CaptionTest : public ::testing::Test {
protected:
    void Open(const std::string& scene) {
        console_.reset();
        // Every screen as a player who has not answered the ad consent yet sees it.
        std::filesystem::remove(folder_.Path() / "ad-consent.txt");
        app::ConsoleOptions options;
        options.dataDir = folder_.Path().string();
        options.scene = scene;
        options.seed = 5;
        console_ = std::make_unique<app::Console>(options, out_);
    }
    void Do(const std::string& line) { ASSERT_TRUE(console_->Execute(line)) << line; }

    // The caption set into its rectangle at the canvas size; a failure names it.
    frontend::TextFit ExpectFits(const std::string& where, const std::string& text, int fontSize, CanvasRect r) {
        const frontend::TextFit fit = measure_.Fit(text, fontSize, r.width, r.height);
        EXPECT_TRUE(fit.fits) << where << ": \"" << text << "\" does not fit " << r.width << " x " << r.height;
        EXPECT_GE(static_cast<float>(fit.pixelSize), kSmallestShare * static_cast<float>(fontSize))
            << where << ": \"" << text << "\" shrinks from " << fontSize << " to " << fit.pixelSize << " px";
        return fit;
    }

    testsupport::TempFolder folder_;
    std::ostringstream out_;
    std::unique_ptr<app::Console> console_;
    frontend::TextMeasure measure_;
};

struct Sweep {
    const char* scene;
    std::vector<std::string> lines;  // to reach what is placed once play starts (the level's mode and variant)
};

// A text's wording in a language, as a drawing in it shows the text.
std::string InLanguage(const engine::Text& text, const std::string& language) {
    std::string storage;
    return std::string(platform::Texts::Shown(text, language, storage));
}

TEST_F(CaptionTest, EveryTextOfEverySceneFitsItsRectangleInEveryWordingAndLanguageAndEveryPictureHasADrawing) {
    const Sweep sweeps[] = {
        {"SplashScreen", {"frames 2"}},
        {"MainMenu", {"frames 2"}},
        {"LevelSelection", {"frames 2"}},
        {"PlayerSelection", {"frames 2"}},
        {"CutScenZombie", {"frames 2"}},
        {"TestStage", {"frames 2"}},
        {"GamePlay", {"set GameManager.CurrentLevel 1", "load GamePlay", "frames 2"}},
        {"GamePlay", {"set GameManager.CurrentLevel 3", "load GamePlay", "frames 2"}},
    };
    std::set<std::string> pictures;
    int texts = 0;
    for (const std::string language : {"en", "de"}) {
        SCOPED_TRACE(language);
        // The words of keys whose English may also come from elsewhere in the data (a level, a gun).
        auto words = [&](const std::string& key, const std::string& english) {
            return platform::Texts::Words(language, {key}, {{"", english}});
        };
        for (const Sweep& sweep : sweeps) {
            SCOPED_TRACE(sweep.scene);
            Open(sweep.scene);
            for (const std::string& line : sweep.lines) Do(line);
            for (engine::SceneObject* o : engine::Engine::Objects()) {
                const std::string where = std::string(sweep.scene) + " " + o->name;
                if (auto* text = o->GetComponent<engine::Text>()) {
                    // Every key a text asks for has English words (else the key itself would show), but for
                    // words whose English is another data file's (carried as the one nameless value).
                    const bool ownEnglish = text->values.size() == 1 && text->values[0].first.empty();
                    for (const std::string& key : text->keys)
                        EXPECT_TRUE(ownEnglish || platform::Texts::Find("en", key)) << where << ": " << key;
                    std::vector<std::string> wordings{InLanguage(*text, language)};
                    if (auto* typer = o->GetComponent<TypeWriter>()) {  // typed letter by letter: the whole briefing
                        wordings.push_back(words(typer->messageKey, typer->message));
                        for (int level = 1; level <= 20; ++level) {
                            const std::string key = TypeWriter::LevelMessageKey(level);
                            if (!key.empty()) wordings.push_back(platform::Texts::Words(language, {key}));
                        }
                    }
                    if (auto* device = o->GetComponent<DeviceWords>()) {
                        // Every device, and both endings: the one with the clock and the one without.
                        for (InputDevice d : {InputDevice::KeysAndMouse, InputDevice::Pad, InputDevice::Touch})
                            for (bool clock : {false, true})
                                wordings.push_back(
                                    platform::Texts::Words(language, device->KeysFor(d, clock), DeviceWords::KeyNames()));
                    }
                    for (const std::string& wording : wordings) {
                        if (wording.empty()) continue;
                        ExpectFits(where, wording, text->fontSize, text->rect);
                        ++texts;
                    }
                }
                for (const auto& c : o->components())
                    if (auto* image = dynamic_cast<engine::Image*>(c.get())) pictures.insert(image->sprite);
                if (auto* toggle = o->GetComponent<soudddss>()) pictures.insert({toggle->musicOnSprite, toggle->musicOffSprite});
                if (auto* gc = o->GetComponent<GameController>()) {
                    engine::Text* reasonText = gc->Game_Elements.GameOverText.Get();
                    engine::Text* objectiveText = gc->Game_Elements.InstructionText.Get();
                    ASSERT_NE(reasonText, nullptr);
                    ASSERT_NE(objectiveText, nullptr);
                    for (const GameOver& reason : gc->States) {
                        pictures.insert(reason.Icon);
                        ExpectFits(where + " reason", words(reason.ReasonKey, reason.Reason), reasonText->fontSize,
                                   reasonText->rect);
                    }
                    // Every level's objectives, shown one at a time on the same line.
                    for (const Level_Data& level : gc->Levels)
                        for (const Objectives_Info& objective : level.Objectives)
                            ExpectFits(where + " " + objective.InstructionKey,
                                       words(objective.InstructionKey, objective.Instruction.value_or("")),
                                       objectiveText->fontSize, objectiveText->rect);
                }
                if (auto* shop = o->GetComponent<PlayerSelection>()) {
                    engine::Text* info = shop->Selection_UI.InfoText.Get();
                    ASSERT_NE(info, nullptr);
                    for (const PlayerAttributes& gun : shop->Players)
                        ExpectFits(where + " " + gun.InfoKey, words(gun.InfoKey, gun.Info), info->fontSize, info->rect);
                }
            }
        }
    }
    EXPECT_GT(texts, 300) << "the sweep reached the scenes' texts in both languages";
    // The pictures set while playing are among them: the reasons a level is lost, the shop's guns, the mute button.
    for (const char* expected : {"icon_zombie_hand", "icon_stopwatch", "gun0_picture", "gun7_picture", "sound_off"})
        EXPECT_TRUE(pictures.contains(expected)) << expected;
    std::string names;
    for (const std::string& name : pictures) {
        names += " \"" + name + "\"";
        EXPECT_TRUE(frontend::Renderer::HasPicture(name)) << "no drawing for the picture \"" << name << "\"";
    }
    EXPECT_FALSE(frontend::Renderer::HasPicture("no_such_picture"));
    RecordProperty("pictures", names);
}

struct ScreenCase {
    const char* screen;
    const char* scene;
    std::vector<std::string> lines;
    const char* shown;  // an object the screen must show, so the case is what it says
};

// The drawn block of each text: its fitted size, centred in its rectangle as the renderer places it.
struct Block {
    std::string text;
    size_t at;  // its place in the drawing order
    float x0, y0, x1, y1;
};

TEST_F(CaptionTest, OnEveryScreenAPlayerMeetsTheTextsFitAndNoTwoCoverEachOtherInEveryLanguage) {
    const std::vector<std::string> level2 = {"set GameManager.CurrentLevel 2", "load GamePlay", "wait 1"};
    auto in2 = [&](std::vector<std::string> more) {
        std::vector<std::string> all = level2;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    };
    const ScreenCase cases[] = {
        {"splash", "SplashScreen", {"frames 2"}, "Logo"},
        {"consent over the main menu", "MainMenu", {"wait 1"}, "AdConsentDialog"},
        {"main menu", "MainMenu", {"wait 1", "ad accept", "wait 1"}, "AdBanner"},
        {"main menu help", "MainMenu", {"wait 1", "ad accept", "tap HelpButton", "frames 1"}, "HelpText"},
        {"exit dialog", "MainMenu", {"wait 1", "ad accept", "tap ExitButton", "frames 1"}, "ExitDialogue"},
        {"main menu settings", "MainMenu", {"wait 1", "ad accept", "tap SettingsButton", "frames 1"},
         "SettingsScreen"},
        {"level map", "LevelSelection", {"frames 2"}, "Level1"},
        {"gun shop", "PlayerSelection", {"frames 2"}, "InfoImage"},
        {"briefing", "CutScenZombie", {"wait 1"}, "Background"},
        {"tutorial, first panel", "GamePlay", {"set GameManager.CurrentLevel 1", "load GamePlay", "wait 1"},
         "InstructionMsg1"},
        {"tutorial, firing", "GamePlay", {"set GameManager.CurrentLevel 1", "load GamePlay", "wait 1"},
         "InstructionMsg2"},
        {"tutorial, the tasks", "GamePlay", {"set GameManager.CurrentLevel 1", "load GamePlay", "wait 1"},
         "InstructionMsg3"},
        {"a timed level", "GamePlay", {"set GameManager.CurrentLevel 3", "load GamePlay", "wait 1"}, "Timer_txt"},
        {"pause", "GamePlay", in2({"tap PauseButton", "frames 2"}), "PauseMenu"},
        {"help in play", "GamePlay", in2({"tap PauseButton", "frames 2", "tap HelpButton", "frames 2"}), "HelpText"},
        {"settings in play", "GamePlay", in2({"tap PauseButton", "frames 2", "tap SettingsButton", "frames 2"}),
         "SettingsScreen"},
        {"level complete", "GamePlay", in2({"set GameManager.Objectives 1", "call GameManager.TaskComplete", "wait 4"}),
         "LevelComplete"},
        {"level failed: overrun", "GamePlay", in2({"call GameManager.GameLoose 0", "wait 4"}), "LevelFailed"},
        {"level failed: out of time", "GamePlay",
         {"set GameManager.CurrentLevel 3", "load GamePlay", "wait 1", "call GameManager.GameLoose 1", "wait 4"},
         "LevelFailed"},
        {"the town is safe", "GamePlay",
         {"set GameManager.CurrentLevel 20", "load GamePlay", "wait 1", "set GameManager.Objectives 1",
          "call GameManager.TaskComplete", "wait 4"},
         "FinalComplete"},
    };
    // English, then Deutsch, as chosen on the settings screen.
    for (int language : {1, 2}) for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + (language == 2 ? ", Deutsch" : ""));
        Open(c.scene);
        platform::Settings::Set(platform::Settings::Language, language);
        for (const std::string& line : c.lines) Do(line);
        engine::SceneObject* shown = engine::Engine::Find(c.shown);
        ASSERT_TRUE(shown && shown->activeInTree()) << c.shown << " is not on the screen";
        present::ViewCollector collector;
        present::DrawView view;
        collector.Collect(view, app::ViewOptions(platform::Input::Current()));
        // What lies under a dialog's backdrop is another layer, dimmed or hidden behind it: two texts cover
        // each other only when nothing of that kind is drawn between them over the place they share.
        struct Cover {
            size_t at;
            CanvasRect rect;
        };
        std::vector<Cover> covers;
        for (size_t k = 0; k < view.widgets.size(); ++k) {
            const present::DrawWidget& w = view.widgets[k];
            const float opacity = w.color.a * w.alpha;
            if (w.kind == present::WidgetKind::Image &&
                ((w.rect == CanvasRect{0, 0, 1280, 720} && opacity > 0.2f) || opacity >= 0.75f))
                covers.push_back({k, w.rect});
        }
        std::vector<Block> blocks;
        for (size_t k = 0; k < view.widgets.size(); ++k) {
            const present::DrawWidget& w = view.widgets[k];
            if (w.kind == present::WidgetKind::Image) {
                EXPECT_TRUE(frontend::Renderer::HasPicture(w.sprite)) << "no drawing for \"" << w.sprite << "\"";
            }
            if (w.kind != present::WidgetKind::Text || w.alpha <= 0.01f) continue;
            const std::string text(w.text);
            const frontend::TextFit fit = ExpectFits(c.screen, text, w.fontSize, w.rect);
            const float width = static_cast<float>(fit.width), height = static_cast<float>(fit.height);
            const float x = w.rect.x + (w.rect.width - width) / 2, y = w.rect.y + (w.rect.height - height) / 2;
            blocks.push_back({text, k, x, y, x + width, y + height});
        }
        ASSERT_FALSE(blocks.empty());
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = i + 1; j < blocks.size(); ++j) {
                const Block &a = blocks[i], &b = blocks[j];
                bool apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
                const float sx0 = std::max(a.x0, b.x0), sy0 = std::max(a.y0, b.y0);
                const float sx1 = std::min(a.x1, b.x1), sy1 = std::min(a.y1, b.y1);
                for (const Cover& cover : covers) {
                    const CanvasRect& r = cover.rect;
                    apart = apart || (cover.at > a.at && cover.at < b.at && r.x <= sx0 && r.y <= sy0 &&
                                      r.x + r.width >= sx1 && r.y + r.height >= sy1);
                }
                EXPECT_TRUE(apart) << "\"" << a.text << "\" is drawn over \"" << b.text << "\"";
            }
    }
}

// The fit itself: one line while it fits, then broken between words, then smaller; never a word broken in two.
TEST_F(CaptionTest, ACaptionShrinksOrBreaksBetweenWordsButNeverInsideOne) {
    struct Case {
        const char* text;
        CanvasRect box;
        int lines;
        bool smaller;
    };
    for (const Case c : {Case{"RETRY", {0, 0, 180, 64}, 1, false}, Case{"MANUAL", {0, 0, 100, 60}, 1, true},
                         Case{"You ran out of time and the zombies got in.", {0, 0, 420, 120}, 2, false},
                         Case{"One\nTwo", {0, 0, 300, 120}, 2, false}}) {
        SCOPED_TRACE(c.text);
        const frontend::TextFit fit = measure_.Fit(c.text, 28, c.box.width, c.box.height);
        EXPECT_TRUE(fit.fits);
        EXPECT_EQ(fit.lineCount, c.lines);
        EXPECT_EQ(fit.pixelSize < 28, c.smaller);
        EXPECT_LE(fit.width, c.box.width);
        EXPECT_LE(fit.height, c.box.height);
        // Every word of the text is whole on some line.
        std::istringstream words(c.text);
        for (std::string word; words >> word;) {
            EXPECT_NE(fit.lines.find(word), std::string::npos) << word;
        }
    }
    // No box is too small to be told: the smallest size, marked as not fitting.
    const frontend::TextFit none = measure_.Fit("A LONG CAPTION", 28, 10, 4);
    EXPECT_FALSE(none.fits);
    EXPECT_EQ(none.pixelSize, frontend::TextMeasure::kSmallestPixels);
}

// What the fit measures is what the face draws: the block of one, two and three lines has the size Fit says.
TEST_F(CaptionTest, TheMeasuredBlockIsTheDrawnOne) {
    for (const char* text : {"GOT IT", "Every zombie you kill is one task; finish them all to win the level.",
                             "Walk: W A S D\nReload: R\nPause: Escape"}) {
        SCOPED_TRACE(text);
        const frontend::TextFit fit = measure_.Fit(text, 28, 420, 200);
        ASSERT_TRUE(fit.fits);
        const frontend::Typeface::Coverage drawn = frontend::Typeface::Draw(fit.lines, fit.pixelSize);
        EXPECT_EQ(drawn.width, fit.width);
        EXPECT_EQ(drawn.height, fit.height);
    }
}

}  // namespace
