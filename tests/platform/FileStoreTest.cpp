/*
 * Checks reading, atomic writing, existence and deletion against real entries in a temporary
 * folder. Inputs are laid down and written files read back with the test support helpers, so a
 * mistake shared by the reader and the writer would still show. Failures must carry a reason as
 * well as a false result, and after writes the folder's whole listing is compared, which catches
 * leftover files.
 */
#include "platform/storage/FileStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace {

using platform::ReadStatus;
using testsupport::FolderEntries;
using testsupport::ReadText;
using testsupport::WriteText;

class FileStoreTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder;
};

TEST_F(FileStoreTest, ReadSaysWhatIsAtThePath) {
    // The explicit length keeps the bytes after the NUL, where a plain C string would end. CR LF
    // and 0xff would show up any newline translation or text decoding.
    const std::string bytes("line\r\n\0\xff end", 11);
    WriteText(folder.File("file"), bytes);
    // 64 and 65 bytes sit on either side of the limit passed below: a file of exactly the limit is
    // Ok, one byte more is TooLarge.
    WriteText(folder.File("exact"), std::string(64, 'x'));
    WriteText(folder.File("over"), std::string(65, 'x'));
    WriteText(folder.File("empty"), "");
    std::filesystem::create_directory(folder.File("dir"));
    ASSERT_EQ(::mkfifo(folder.File("fifo").c_str(), 0644), 0);

    const struct {
        std::string path;
        ReadStatus status;
    } cases[] = {
        {folder.File("file"), ReadStatus::Ok},
        {folder.File("exact"), ReadStatus::Ok},
        {folder.File("empty"), ReadStatus::Ok},
        {folder.File("over"), ReadStatus::TooLarge},
        {folder.File("absent"), ReadStatus::Missing},
        {folder.File("file") + "/below-a-file", ReadStatus::Missing},
        {folder.File("dir"), ReadStatus::Unreadable},
        {folder.File("fifo"), ReadStatus::Unreadable},  // and must not block waiting for a writer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        platform::ReadResult result = platform::ReadWholeFile(c.path, 64);
        EXPECT_EQ(result.status, c.status);
        // The reason is empty exactly when the status is Ok, so a caller can show it for any
        // refusal.
        EXPECT_EQ(result.reason.empty(), c.status == ReadStatus::Ok) << result.reason;
        if (c.status != ReadStatus::Ok) {
            EXPECT_TRUE(result.text.empty());
        }
    }
    EXPECT_EQ(platform::ReadWholeFile(folder.File("file"), 64).text, bytes);
}

TEST_F(FileStoreTest, WriteCreatesAndReplacesLeavingNoTemporary) {
    const std::string path = folder.File("save.json");
    ASSERT_TRUE(platform::WriteFileAtomic(path, "first"));
    EXPECT_EQ(ReadText(path), "first");
    ASSERT_TRUE(platform::WriteFileAtomic(path, "second, longer than the first"));
    EXPECT_EQ(ReadText(path), "second, longer than the first");
    ASSERT_TRUE(platform::WriteFileAtomic(path, ""));
    EXPECT_EQ(ReadText(path), "");
    // The listing must hold the saved file alone after three writes, so a temporary left by any of
    // them fails here.
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(FileStoreTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const std::string path = folder.File("save.json");
    WriteText(path, "old");
    std::filesystem::create_directory(folder.File("target-is-a-folder"));

    struct Case {
        const char* name;
        std::string target;
        rlim_t sizeLimit;  // 0: none
    };
    const Case cases[] = {
        {"disk refuses the bytes", path, 8},
        {"folder missing", folder.File("missing/save.json"), 0},
        {"target is a folder", folder.File("target-is-a-folder"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FileResult result;
        if (c.sizeLimit) {
            // Eight bytes are allowed and 4096 written, so the write cannot complete. The limit
            // object lives for this one write and is gone before the checks below.
            testsupport::FileSizeLimit limit(c.sizeLimit);
            result = platform::WriteFileAtomic(c.target, std::string(4096, 'n'));
        } else {
            result = platform::WriteFileAtomic(c.target, "new");
        }
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason.empty());
        // The old save is checked in each case, also when the write was aimed at another target.
        EXPECT_EQ(ReadText(path), "old");
        EXPECT_TRUE(std::filesystem::is_directory(folder.File("target-is-a-folder")));
        EXPECT_EQ(FolderEntries(folder.Path()), (std::vector<std::string>{"save.json", "target-is-a-folder"}));
    }
}

TEST_F(FileStoreTest, DeleteRemovesAFileAndAcceptsNothing) {
    const std::string path = folder.File("save.json");
    WriteText(path, "x");
    EXPECT_TRUE(platform::Exists(path));
    EXPECT_TRUE(platform::Delete(path));
    EXPECT_FALSE(platform::Exists(path));
    // Deleting what is already gone succeeds, so callers need no Exists check first.
    EXPECT_TRUE(platform::Delete(path));

    std::filesystem::create_directory(folder.File("dir"));
    platform::FileResult folderDelete = platform::Delete(folder.File("dir"));
    EXPECT_FALSE(folderDelete);
    EXPECT_FALSE(folderDelete.reason.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder.File("dir")));
}

}  // namespace
