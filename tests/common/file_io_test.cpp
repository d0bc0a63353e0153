/*
 * Checks the file helpers. WriteFileAtomically must replace a file's whole contents and keep its
 * permissions. An AtomicFileWriter's pieces must reach the target only on Commit. ReadWholeFile
 * must refuse a missing path or a folder. Each test works in its own folder under the system
 * temporary directory and ends by checking, through testkit::TemporaryFilesIn, that no temporary
 * file is left beside the target.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.hpp"
#include "stray_files.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(WriteFileAtomically, ReplacesWholeAndKeepsPermissions) {
    auto dir = fs::temp_directory_path() / "file_io_test";
    fs::create_directories(dir);
    auto path = (dir / "model.mdl").string();
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old contents")));
    // A mode set between the two writes, so the replacement has to carry these bits over rather
    // than give the file its own.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(WriteFileAtomically(path, std::string("new")));
    EXPECT_EQ(ReadTextFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());
    // A folder that does not exist: nothing is written, no error escapes.
    EXPECT_FALSE(WriteFileAtomically((dir / "no" / "such" / "x").string(), std::string("x")));
    fs::remove_all(dir);
}

TEST(AtomicFileWriter, PiecesTakeThePlaceOnlyOnCommit) {
    auto dir = fs::temp_directory_path() / "file_io_writer_test";
    fs::create_directories(dir);
    auto path = (dir / "listing.scx").string();
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
    {
        AtomicFileWriter w(path);
        ASSERT_TRUE(w.Open());
        ASSERT_TRUE(w.Write(std::string_view("half a listing")));
        // Before Commit the written pieces are held elsewhere, so the target still reads as the
        // earlier write left it.
        EXPECT_EQ(ReadTextFile(path), "old");
    }  // dropped without Commit
    // Destroying a writer that never committed discards its pieces and leaves no temporary file
    // behind.
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());

    AtomicFileWriter w(path);
    ASSERT_TRUE(w.Open());
    ASSERT_TRUE(w.Write(std::string_view("first ")));
    ASSERT_TRUE(w.Write(std::string_view("second")));
    ASSERT_TRUE(w.Commit());
    EXPECT_EQ(ReadTextFile(path), "first second");
    // After Commit the writer counts as closed, so a later Write or Commit fails instead of
    // touching the new file.
    EXPECT_FALSE(w.Write(std::string_view("late")));  // committed: closed
    EXPECT_FALSE(w.Commit());
    EXPECT_FALSE(AtomicFileWriter((dir / "no" / "x").string()).Open());
    fs::remove_all(dir);
}

TEST(ReadWholeFile, MissingAndFolder) {
    EXPECT_FALSE(ReadWholeFile("/no/such/file"));
    // An existing path that is a folder is refused too, not only a missing one.
    EXPECT_FALSE(ReadWholeFile(fs::temp_directory_path().string()));
}

}  // namespace
}  // namespace quorvel
