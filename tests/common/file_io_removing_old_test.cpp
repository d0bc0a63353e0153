#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.hpp"
#include "stray_files.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The variant for large derived files: the old file goes just before the
// new one takes its place; the result is the same as WriteFileAtomically's.
TEST(WriteFileAtomicallyRemovingOld, ReplacesWholeAndKeepsPermissions) {
    auto dir = fs::temp_directory_path() / "file_io_removing_old_test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto path = (dir / "plane.ppf").string();
    std::string first = "first contents, longer than the second";
    ASSERT_TRUE(WriteFileAtomicallyRemovingOld(path, first.data(), first.size()));
    EXPECT_EQ(ReadTextFile(path), first);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string second = "second";
    ASSERT_TRUE(WriteFileAtomicallyRemovingOld(path, second.data(), second.size()));
    EXPECT_EQ(ReadTextFile(path), second);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());

    // A folder in the file's place is not removed: the write fails.
    auto folder = (dir / "taken.ppf").string();
    fs::create_directories(folder);
    EXPECT_FALSE(WriteFileAtomicallyRemovingOld(folder, second.data(), second.size()));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
