/*
 * Checks where the program keeps its data: an explicit override comes first, then
 * ZOMBIETOWN_DATA_DIR, XDG_DATA_HOME and HOME. Each test points these at paths inside a temporary
 * folder, asks DataFolder for the result and captures the log to see whether creating the folder
 * was reported. The choice is remembered in process state, so a test that wants a new one resets
 * that state first and only then sets the override, which the reset also clears. Environment
 * variables are changed through a scoped helper that puts the old values back.
 */
#include "platform/storage/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/ProcessState.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // The old value is copied before Set runs, because the pointer from getenv may not survive a
    // change to the environment. No value means the variable is removed, which differs from
    // setting it to an empty string.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    ~ScopedEnv() { Set(old_); }
    // A copy would restore the variable a second time, possibly over a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolderTest, ResolvesInOrderAndCreatesTheFolder) {
    testsupport::TempFolder root;
    const fs::path home = root.Path() / "home", xdg = root.Path() / "xdg", own = root.Path() / "own",
                   flag = root.Path() / "flag";
    // In the optional fields {} means not set at all, while "" means set but empty.
    struct Case {
        const char* name;
        std::optional<std::string> overrideDir, ownVar, xdgVar, homeVar;
        fs::path expected;
    };
    // From row to row the stronger sources drop out, so the next one has to win. The override and
    // ZOMBIETOWN_DATA_DIR are used as they are, whereas XDG_DATA_HOME and HOME get a subfolder.
    const Case cases[] = {
        {"--data-dir wins", flag.string(), own.string(), xdg.string(), home.string(), flag},
        {"then ZOMBIETOWN_DATA_DIR", {}, own.string(), xdg.string(), home.string(), own},
        {"then XDG_DATA_HOME", {}, {}, xdg.string(), home.string(), xdg / "zombietown"},
        {"a relative XDG_DATA_HOME is ignored", {}, {}, "relative/xdg", home.string(),
         home / ".local/share/zombietown"},
        {"empty variables count as unset", {}, "", "", home.string(), home / ".local/share/zombietown"},
        {"then HOME", {}, {}, {}, home.string(), home / ".local/share/zombietown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ProcessState::ResetAll();  // forget the previous resolution
        ScopedEnv ownEnv("ZOMBIETOWN_DATA_DIR", c.ownVar), xdgEnv("XDG_DATA_HOME", c.xdgVar),
            homeEnv("HOME", c.homeVar);
        if (c.overrideDir) platform::DataFolder::SetOverride(*c.overrideDir);
        engine::LogCapture log;
        EXPECT_EQ(platform::DataFolder::Get(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(platform::DataFolder::Join("SavedGame.json"), (c.expected / "SavedGame.json").string());
        EXPECT_TRUE(log.Lines().empty());
        // Three rows expect the same folder under HOME. Without the removal the later ones would
        // find it already there and prove nothing about its creation.
        fs::remove_all(c.expected);
    }
}

TEST(DataFolderTest, AFolderThatCannotBeCreatedIsAnErrorLine) {
    testsupport::TempFolder root;
    // A plain file stands where a parent folder would be needed, so the creation fails whatever
    // rights the test runs with.
    testsupport::WriteText((root.Path() / "file").string(), "");
    const fs::path blocked = root.Path() / "file" / "data";
    platform::DataFolder::SetOverride(blocked);
    engine::LogCapture log;
    // The path is still returned; the failure shows only in the log.
    EXPECT_EQ(platform::DataFolder::Get(), blocked);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(blocked.string()), std::string::npos) << log.Lines()[0].text;
}

TEST(DataFolderTest, AFreshProcessStateForgetsTheOverride) {
    testsupport::TempFolder root;
    // The variable stays set throughout, but counts only once the reset has removed the override.
    ScopedEnv ownEnv("ZOMBIETOWN_DATA_DIR", (root.Path() / "env").string());
    platform::DataFolder::SetOverride(root.Path() / "flag");
    EXPECT_EQ(platform::DataFolder::Get(), root.Path() / "flag");
    engine::ProcessState::ResetAll();
    EXPECT_EQ(platform::DataFolder::Get(), root.Path() / "env");
}

}  // namespace
