/*
 * Exercises whole and partial writes on real files in a temporary folder. Besides the result code,
 * the failure cases check what is left on disk: the old target and no temporary file of
 * replaceFile's own.
 */
#include <common/ReplaceFile.h>
#include <gtest/gtest.h>
#include <testing/FileSizeLimit.h>
#include <testing/Files.h>

namespace common {
namespace {

namespace fs = std::filesystem;

class ReplaceFile : public testing::Test {
protected:
    ReplaceFile() { test::writeFile(target, "old"); }

    // Declared before the paths, which are built from it.
    test::TempDir folder;
    const std::string target = folder / "target", temporary = folder / "temporary";
};

TEST_F(ReplaceFile, GivesTheNewContentAndKeepsThePermissions) {
    // Under the common umask of 022 a new file would be readable by others too, so these
    // permissions must come from the old target.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(replaceFile(target, temporary, "new content"), WriteResult::kDone);
    EXPECT_EQ(test::readFile(target), "new content");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(temporary));

    EXPECT_EQ(patchFile(target, 4, "CON"), WriteResult::kDone);
    EXPECT_EQ(test::readFile(target), "new CONtent");
    EXPECT_EQ(patchFile(folder / "absent", 0, "x"), WriteResult::kWriteFailed);
    EXPECT_FALSE(fs::exists(folder / "absent"));
}

TEST_F(ReplaceFile, LeavesTheOldContentAndNoTemporaryFileOnEveryFailure) {
    // An existing temporary file must be neither overwritten nor deleted.
    test::writeFile(temporary, "someone else's");
    EXPECT_EQ(replaceFile(target, temporary, "new"), WriteResult::kCannotCreate);
    EXPECT_EQ(test::readFile(temporary), "someone else's");
    fs::remove(temporary);

    const fs::path directory = folder / "directory";
    test::writeFile(directory / "inside", "kept");
    // The write succeeds and only the rename fails, since a file cannot take the place of a
    // directory.
    EXPECT_EQ(replaceFile(directory, temporary, "new"), WriteResult::kRenameFailed);
    EXPECT_EQ(test::readFile(directory / "inside"), "kept");
    EXPECT_FALSE(fs::exists(temporary));

    WriteResult cut = WriteResult::kDone;
    {
        // The limit lets two bytes through and refuses the rest, a failure that is not reported as
        // a full disk. The block keeps the limit away from the checks below.
        const test::FileSizeLimit limit(2);
        cut = replaceFile(target, temporary, "too long");
    }
    EXPECT_EQ(cut, WriteResult::kWriteFailed);
    EXPECT_EQ(test::readFile(target), "old");
    EXPECT_FALSE(fs::exists(temporary));
}

}  // namespace
}  // namespace common
