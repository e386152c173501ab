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
        testsupport::WriteText(file.string(), "<svg/>");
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
    const auto candidates = platform::GameFileCandidates(tree.bin, "icons/F.svg");
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], tree.beside / "icons/F.svg");
    EXPECT_EQ(candidates[1], tree.installed / "icons/F.svg");

    EXPECT_EQ(platform::FindGameFile(tree.bin, "icons/F.svg"), std::nullopt);
    Tree::Put(tree.installed / "icons/F.svg");
    EXPECT_EQ(platform::FindGameFile(tree.bin, "icons/F.svg"), tree.installed / "icons/F.svg");
    Tree::Put(tree.beside / "icons/F.svg");
    EXPECT_EQ(platform::FindGameFile(tree.bin, "icons/F.svg"), tree.beside / "icons/F.svg");
}

TEST(GameFiles, OnlyARegularFileCounts) {
    testsupport::TempFolder dir;
    Tree tree(dir.Path());
    fs::create_directories(tree.beside / "icons/F.svg");  // a folder in the file's place
    Tree::Put(tree.installed / "icons/real.svg");
    fs::create_directories(tree.installed / "icons");
    fs::create_symlink(tree.installed / "icons/real.svg", tree.installed / "icons/F.svg");
    EXPECT_EQ(platform::FindGameFile(tree.bin, "icons/F.svg"), tree.installed / "icons/F.svg");
    fs::create_symlink(tree.installed / "icons/gone.svg", tree.installed / "icons/G.svg");  // dangling
    EXPECT_EQ(platform::FindGameFile(tree.bin, "icons/G.svg"), std::nullopt);
}

TEST(GameFiles, NoProgramFolderMeansNoCandidates) {
    EXPECT_TRUE(platform::GameFileCandidates({}, "icons/F.svg").empty());
    EXPECT_EQ(platform::FindGameFile({}, "icons/F.svg"), std::nullopt);
}

TEST(GameFiles, TheTestProgramFindsTheGamesIconInItsBuildTree) {
    // The build copies data/ where an install puts it, so the built game finds its files as the installed one does.
    const auto icon = platform::FindGameFile(platform::ProgramDir(), "icons/zombietown.svg");
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->parent_path().parent_path().filename(), "data") << *icon;
    EXPECT_EQ(icon->parent_path().parent_path().parent_path().filename(), "zombietown") << *icon;
}

}  // namespace
