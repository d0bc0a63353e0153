#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(WriteFileAtomically, ReplacesWholeAndKeepsPermissions) {
    auto dir = fs::temp_directory_path() / "file_io_test";
    fs::create_directories(dir);
    auto path = (dir / "model.mdl").string();
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old contents")));
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path, std::string("new")));
    EXPECT_EQ(ReadTextFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(fs::exists(path + ".part~"));
    // A folder that does not exist: nothing is written, no error escapes.
    EXPECT_FALSE(WriteFileAtomically((dir / "no" / "such" / "x").string(), std::string("x")));
    fs::remove_all(dir);
}

TEST(ReadWholeFile, MissingAndFolder) {
    EXPECT_FALSE(ReadWholeFile("/no/such/file"));
    EXPECT_FALSE(ReadWholeFile(fs::temp_directory_path().string()));
}

}  // namespace
}  // namespace quorvel
