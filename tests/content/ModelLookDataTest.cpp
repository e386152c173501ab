// A mod's guns.json or zombies.json row may give a look from a model file of
// the mod's own (the example mod "models"). The check loads every model: a
// copy of the example with one look damaged is skipped with one line naming
// its file, the look's line and the model, and the game runs with the rest.
// Nothing headless changes with a look: a level's transcript is the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "content/GameData.h"
#include "support/ConsoleTranscript.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The shipped data with the example mod "models" in its mods folder.
class WithModelsMod {
public:
    WithModelsMod() {
        fs::copy(content::DefaultGameDataFolder(), data(), fs::copy_options::recursive);
        fs::create_directories(data() / "mods");
        fs::copy(fs::path(ZT_EXAMPLE_MODS_DIR) / "models", data() / "mods" / "models", fs::copy_options::recursive);
    }
    fs::path data() const { return folder_.Path() / "data"; }
    // A fresh folder for a player's files, the same path each time (the log names it).
    fs::path Player() const {
        const fs::path player = folder_.Path() / "player";
        fs::remove_all(player);
        fs::create_directories(player);
        return player;
    }
    // A copy of the example as the mod `name`, to damage.
    fs::path Copy(const std::string& name) const {
        const fs::path mod = data() / "mods" / name;
        fs::copy(data() / "mods" / "models", mod, fs::copy_options::recursive);
        return mod;
    }

private:
    testsupport::TempFolder folder_;
};

// The line of `file` that holds `text` (1 for the first).
int LineOf(const fs::path& file, const std::string& text) {
    const std::string all = testsupport::ReadText(file.string());
    const size_t at = all.find(text);
    EXPECT_NE(at, std::string::npos) << text << " in " << file;
    return 1 + static_cast<int>(std::count(all.begin(), all.begin() + static_cast<long>(std::min(at, all.size())), '\n'));
}

void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = testsupport::ReadText(file.string());
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    testsupport::WriteText(file.string(), text);
}

TEST(ModelLookData, TheExampleModsLooksAreThePistolsTheRiflesAndTheWalkers) {
    WithModelsMod folder;
    content::GameData out;
    platform::data::Problems problems;
    content::ModReport mods;
    ASSERT_TRUE(content::ReadGameDataWithMods(folder.data(), out, problems, mods));
    ASSERT_TRUE(mods.skipped.empty()) << mods.skipped[0].problems[0].Line();
    EXPECT_EQ(mods.loaded, std::vector<std::string>{"models"});
    const fs::path models = fs::absolute(folder.data() / "mods" / "models" / "models").lexically_normal();
    const std::pair<std::string, std::string> looks[] = {{"Sidearm", "pistol.glb"}, {"Gun0", "pistol.glb"},
                                                         {"Gun4", "rifle.glb"}, {"Walker", "figure.glb"}};
    for (const content::WeaponRow& gun : out.weapons) {
        std::string model;
        for (const auto& [name, file] : looks)
            if (name == gun.name) model = (models / file).string();
        EXPECT_EQ(gun.look.model, model) << gun.name;
    }
    EXPECT_FLOAT_EQ(out.weapons[0].look.scale, 1.0f) << "without a scale, the model's own size";
    EXPECT_FLOAT_EQ(out.weapons[2].look.scale, 0.9f);
    EXPECT_EQ(out.zombies[0].look.model, (models / "figure.glb").string());
    for (size_t i = 1; i < out.zombies.size(); ++i) EXPECT_TRUE(out.zombies[i].look.model.empty()) << i;
}

struct DamagedLook {
    const char* what;
    const char* file;  // of the mod, holding the look that names the damage
    const char* look;  // text on the look's line (after the damage)
    std::function<void(const fs::path& mod)> damage;
    const char* message;  // after "mods/bad/FILE:LINE: "
};

const DamagedLook kDamagedLooks[] = {
    {"a model cut short", "guns.json", "models/rifle.glb",
     [](const fs::path& mod) {
         const std::string glb = testsupport::ReadText((mod / "models" / "rifle.glb").string());
         testsupport::WriteText((mod / "models" / "rifle.glb").string(), glb.substr(0, 1000));
     },
     "look.model \"models/rifle.glb\" is cut short: its header says 9244 bytes, the file has 1000"},
    {"a model that is not there", "zombies.json", "\"look\"",
     [](const fs::path& mod) { fs::remove(mod / "models" / "figure.glb"); },
     "look.model \"models/figure.glb\" is missing"},
    {"a path up out of the mod", "guns.json", "../models/models/rifle.glb",
     [](const fs::path& mod) { Edit(mod / "guns.json", "models/rifle.glb", "../models/models/rifle.glb"); },
     "look.model \"../models/models/rifle.glb\" must be a relative path inside the mod's folder (parts between '/', "
     "no '..')"},
    {"a link out of the mod", "zombies.json", "\"look\"",
     [](const fs::path& mod) {
         fs::remove(mod / "models" / "figure.glb");
         fs::create_symlink(mod.parent_path() / "models" / "models" / "figure.glb", mod / "models" / "figure.glb");
     },
     "look.model \"models/figure.glb\" is outside the mod's folder"},
    {"a scale of nothing", "guns.json", "models/rifle.glb",
     [](const fs::path& mod) { Edit(mod / "guns.json", "\"scale\": 1.0", "\"scale\": 0"); },
     "look.scale must be a number from 0.01 to 100"},
    {"a field the look does not have", "zombies.json", "\"look\"",
     [](const fs::path& mod) { Edit(mod / "zombies.json", "{ \"model\"", "{ \"texture\": \"skin.png\", \"model\""); },
     "unknown field look.texture"},
    {"a model of lines", "guns.json", "models/rifle.glb",
     [](const fs::path& mod) { Edit(mod / "models" / "rifle.glb", "\"mode\":4", "\"mode\":1"); },
     "look.model \"models/rifle.glb\" mesh 0 primitive 0 is drawn in mode 1; only triangles (mode 4) are read"},
};

class ModelLookDamaged : public ::testing::TestWithParam<DamagedLook> {};

TEST_P(ModelLookDamaged, SkipsItsModWithTheLooksLineAndTheExampleStillLoads) {
    const DamagedLook& c = GetParam();
    WithModelsMod folder;
    const fs::path bad = folder.Copy("bad");
    c.damage(bad);
    content::GameData out;
    platform::data::Problems problems;
    content::ModReport mods;
    ASSERT_TRUE(content::ReadGameDataWithMods(folder.data(), out, problems, mods));
    EXPECT_EQ(mods.loaded, std::vector<std::string>{"models"}) << "the mods after it load";
    ASSERT_EQ(mods.skipped.size(), 1u);
    EXPECT_EQ(mods.skipped[0].name, "bad");
    ASSERT_EQ(mods.skipped[0].problems.size(), 1u) << mods.skipped[0].problems[1].Line();
    EXPECT_EQ(mods.skipped[0].problems[0].Line(), "mods/bad/" + std::string(c.file) + ":" +
                                                      std::to_string(LineOf(bad / c.file, c.look)) + ": " + c.message);
    EXPECT_NE(out.zombies[0].look.model.find("mods/models/"), std::string::npos) << "the example's looks stand";
}

INSTANTIATE_TEST_SUITE_P(Table, ModelLookDamaged, ::testing::ValuesIn(kDamagedLooks),
                         [](const ::testing::TestParamInfo<DamagedLook>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

// The looks are the drawing's alone: the same level, seed and commands give the same lines with the mod.
TEST(ModelLookData, ALevelsTranscriptIsTheSameWithTheLooks) {
    WithModelsMod folder;
    const std::initializer_list<std::string> commands = {
        "set GameManager.CurrentLevel 2", "load GamePlay", "frames 2", "state",     "shoot Head", "wait 0.5",
        "shoot Torso",                    "wait 2",        "state",    "wait 10",   "state",      "shoot Head",
        "wait 20",                        "state"};
    std::vector<std::string> lines[2];
    for (int modded = 0; modded < 2; ++modded) {
        platform::data::Problems problems;
        content::ModReport report;
        const fs::path mods = folder.data() / "mods";
        if (modded) fs::rename(mods / ".off", mods / "models");
        else fs::rename(mods / "models", mods / ".off");  // a hidden folder is no mod
        ASSERT_TRUE(content::LoadGameData(folder.data(), problems, &report));
        ASSERT_EQ(report.loaded.size(), static_cast<size_t>(modded));
        testsupport::Transcript run(folder.Player().string(), "SplashScreen", 11);
        lines[modded] = run.Do(commands);
    }
    platform::data::Problems problems;
    ASSERT_TRUE(content::LoadGameData(content::DefaultGameDataFolder(), problems));  // the rest of the process
    ASSERT_GT(lines[0].size(), 5u);
    EXPECT_EQ(lines[0], lines[1]);
}

}  // namespace
