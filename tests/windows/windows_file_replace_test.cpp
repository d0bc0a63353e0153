// Replacing files on Windows itself: the read-only attribute, the lock
// writers take from their read to their rename, and changes in place.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/platform_files.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder under the temporary folder, named after the test, so Strays counts
// only that test's leftovers.
class WindowsFileReplace : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = TemporaryFolder() + "quorvel replace " +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "\\";
        ASSERT_TRUE(CreateDirectoryIfMissing(root_));
    }
    void TearDown() override {
        // Attributes are reset first, since Windows will not delete a read-only file and
        // remove_all would leave it behind.
        for (const auto& entry : fs::directory_iterator(NativePath(root_)))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        std::error_code ec;
        // The error_code form keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(NativePath(root_), ec);
    }
    // Files other than the test's own: temporary files left behind.
    std::size_t Strays() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(NativePath(root_)))
            n += PathText(entry.path().filename()).rfind(".quorvel-", 0) == 0;
        return n;
    }
    std::string root_;
};

TEST_F(WindowsFileReplace, TheReadOnlyAttributeRefusesEveryWriter) {
    const std::string path = root_ + "model.mdl";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
    // Once the file is read-only, both the replace and the in-place change must fail. The content
    // must stay "old" and no temporary file may remain.
    ASSERT_TRUE(SetFileAttributesW(NativePath(path).c_str(), FILE_ATTRIBUTE_READONLY));
    std::string reason;
    EXPECT_FALSE(WriteFileAtomically(path, std::string("new"), &reason));
    EXPECT_EQ(reason, PermissionDeniedText());
    EXPECT_FALSE(ChangeBytesInPlace(path, 0, 1, [](std::span<std::uint8_t> b) { return b[0] = 'X', true; }, &reason));
    EXPECT_EQ(ReadTextFile(path), "old");
    EXPECT_EQ(Strays(), 0u);
}

TEST_F(WindowsFileReplace, OverlappingReadModifyWritesLoseNothing) {
    const std::string path = root_ + "count.txt";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("0")));
    // With 3 writers of 20 rounds each, the count ends at 60 only if every read-increment-write
    // excludes the others. A lost update leaves it lower.
    constexpr int kWriters = 3, kRounds = 20;
    std::vector<std::thread> writers;
    std::vector<int> failures(kWriters, 0);
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                AtomicFileWriter writer(path, Durability::Scratch);
                // The file is read only after Open succeeds, so the read is taken under the
                // writer's lock. The fallback text keeps stoi from throwing, and that round then
                // counts as a failure.
                auto text = writer.Open() ? ReadTextFile(writer.TargetPath()) : std::nullopt;
                std::string next = std::to_string(std::stoi(text.value_or("-1000000")) + 1);
                // Each thread writes only its own slot of failures.
                if (!text || !writer.Write(next) || !writer.Commit()) ++failures[static_cast<std::size_t>(w)];
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failures, std::vector<int>(kWriters, 0));
    EXPECT_EQ(ReadTextFile(path), std::to_string(kWriters * kRounds));
    EXPECT_EQ(Strays(), 0u);
}

TEST_F(WindowsFileReplace, ChangesInPlaceKeepTheFile) {
    const std::string path = root_ + "model.mdl";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("0123456789")));
    // An unchanged identity after the change shows the bytes were edited in the same file rather
    // than in a replacement.
    auto before = IdentityOf(path);
    ASSERT_TRUE(before);
    std::string reason;
    // Offset 2, length 2 turns "0123456789" into "01AB456789".
    ASSERT_TRUE(ChangeBytesInPlace(
        path, 2, 2, [](std::span<std::uint8_t> b) { return b[0] = 'A', b[1] = 'B', true; }, &reason))
        << reason;
    EXPECT_EQ(ReadTextFile(path), "01AB456789");
    EXPECT_EQ(IdentityOf(path), before);
    // A missing file makes the change fail with a reason given.
    EXPECT_FALSE(ChangeBytesInPlace(root_ + "none.mdl", 0, 1, [](std::span<std::uint8_t>) { return true; },
                                    &reason));
    EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace quorvel
