// The game's own files are looked for beside the program first, then in the
// installed layout one relative step away, and never anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/GameFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A program folder `bin` inside `root`, the installed data one step from it.
struct Tree {
    fs::path bin, beside, installed;
    explicit Tree(const fs::path& root)
        : bin(root / "bin"),
          beside(bin / "data"),
          installed((bin / fs::path(platform::InstalledDataFromPrograms())).lexically_normal()) {
        fs::create_directories(bin);
    }
    static void Put(const fs::path& file) {
        fs::create_directories(file.parent_path());
        testsupport::WriteText(file.string(), "font");
    }
};

TEST(GameFiles, TheInstalledDataIsOneRelativeStepFromThePrograms) {
    const fs::path step(platform::InstalledDataFromPrograms());
    EXPECT_TRUE(step.is_relative()) << step;
    EXPECT_EQ(step.filename(), "data") << step;
    EXPECT_EQ(step.parent_path().filename(), "zombietown") << step;
}

TEST(GameFiles, BesideTheProgramComesFirstThenTheInstalledLayout) {
    testsupport::TempFolder dir;
    Tree tree(dir.Path());
    const auto candidates = platform::GameFileCandidates(tree.bin, "fonts/F.ttf");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], tree.beside / "fonts/F.ttf");
    EXPECT_EQ(candidates[1], tree.installed / "fonts/F.ttf");

    EXPECT_EQ(platform::FindGameFile(tree.bin, "fonts/F.ttf"), std::nullopt);
    Tree::Put(tree.installed / "fonts/F.ttf");
    EXPECT_EQ(platform::FindGameFile(tree.bin, "fonts/F.ttf"), tree.installed / "fonts/F.ttf");
    Tree::Put(tree.beside / "fonts/F.ttf");
    EXPECT_EQ(platform::FindGameFile(tree.bin, "fonts/F.ttf"), tree.beside / "fonts/F.ttf");
}

TEST(GameFiles, OnlyARegularFileCounts) {
    testsupport::TempFolder dir;
    Tree tree(dir.Path());
    fs::create_directories(tree.beside / "fonts/F.ttf");  // a folder in the file's place
    Tree::Put(tree.installed / "fonts/real.ttf");
    fs::create_directories(tree.installed / "fonts");
    fs::create_symlink(tree.installed / "fonts/real.ttf", tree.installed / "fonts/F.ttf");
    EXPECT_EQ(platform::FindGameFile(tree.bin, "fonts/F.ttf"), tree.installed / "fonts/F.ttf");
    fs::create_symlink(tree.installed / "fonts/gone.ttf", tree.installed / "fonts/G.ttf");  // dangling
    EXPECT_EQ(platform::FindGameFile(tree.bin, "fonts/G.ttf"), std::nullopt);
}

TEST(GameFiles, NoProgramFolderMeansNoCandidates) {
    EXPECT_TRUE(platform::GameFileCandidates({}, "fonts/F.ttf").empty());
    EXPECT_EQ(platform::FindGameFile({}, "fonts/F.ttf"), std::nullopt);
}

TEST(GameFiles, TheTestProgramFindsTheGamesFontInItsBuildTree) {
    // The build copies data/ where an install puts it, so the built game finds its font as the installed one does.
    const auto font = platform::FindGameFile(platform::ProgramDir(), "fonts/DejaVuSans-Bold.ttf");
    ASSERT_TRUE(font.has_value());
    EXPECT_EQ(font->parent_path().parent_path().filename(), "data") << *font;
    EXPECT_EQ(font->parent_path().parent_path().parent_path().filename(), "zombietown") << *font;
}

}  // namespace
