// Replacing files: links, planted names, files that may not be written,
// writers that overlap, writers that are killed, and changes in place.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/file_io.hpp"
#include "common/platform_files.hpp"
#include "stray_files.hpp"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class FileReplace : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("file_replace_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    void Put(const std::string& name, const std::string& text) { ASSERT_TRUE(WriteFileAtomically(P(name), text)); }
    std::string Text(const std::string& name) const { return ReadTextFile(P(name)).value_or("<none>"); }
};

// A link is followed: the file it points to is replaced and the link stays.
// A name as long as the file system allows still gets its temporary file.
TEST_F(FileReplace, LinksStayLinksAndLongNamesWork) {
    struct Case {
        const char* name;
        std::function<std::string()> setUp;  // gives the path written
        std::vector<std::string> links;      // must still be links
        std::string replaced;                // must hold the new text
    };
    const Case cases[] = {
        {"relative link",
         [&] {
             Put("model.mdl", "old");
             fs::create_symlink("model.mdl", dir / "link.mdl");
             return P("link.mdl");
         },
         {"link.mdl"}, "model.mdl"},
        {"chain of links into a subfolder",
         [&] {
             fs::create_directories(dir / "sub");
             Put("sub/model.mdl", "old");
             fs::create_symlink(dir / "sub" / "model.mdl", dir / "first.mdl");
             fs::create_symlink("first.mdl", dir / "second.mdl");
             return P("second.mdl");
         },
         {"first.mdl", "second.mdl"}, "sub/model.mdl"},
        {"link to a file not there yet",
         [&] {
             fs::create_symlink("later.mdl", dir / "link.mdl");
             return P("link.mdl");
         },
         {"link.mdl"}, "later.mdl"},
        {"name of 255 characters", [&] { return P(std::string(251, 'n') + ".scx"); }, {},
         std::string(251, 'n') + ".scx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string path = c.setUp();
        std::string reason;
        ASSERT_TRUE(WriteFileAtomically(path, std::string("new"), &reason)) << reason;
        for (const auto& link : c.links) EXPECT_TRUE(fs::is_symlink(dir / link)) << link;
        EXPECT_EQ(Text(c.replaced), "new");
        EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());
        EXPECT_TRUE(testkit::TemporaryFilesIn((dir / "sub").string()).empty());
    }
}

// Nothing that stands under another name is opened, followed or removed:
// not a link planted under the old fixed temporary name, not a file or a
// folder that looks like a temporary file of ours.
TEST_F(FileReplace, PlantedNamesAreLeftAlone) {
    Put("victim.txt", "precious");
    Put("model.mdl", "old");
    fs::create_symlink("victim.txt", dir / "model.mdl.part~");
    Put("AirFile.tmp", "stray");
    fs::create_directories(dir / ".quorvel-000000000000.tmp");
    Put(".quorvel-111111111111.tmp", "a killed run's");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(WriteFileAtomically(P("model.mdl"), std::string("new")));
    EXPECT_EQ(Text("model.mdl"), "new");
    EXPECT_EQ(Text("victim.txt"), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / "model.mdl.part~"));
    EXPECT_EQ(Text("AirFile.tmp"), "stray");
    EXPECT_EQ(Text(".quorvel-111111111111.tmp"), "a killed run's");
    EXPECT_TRUE(fs::is_directory(dir / ".quorvel-000000000000.tmp"));
    EXPECT_EQ(testkit::TemporaryFilesIn(dir.string()).size(), 2u);  // the two planted ones
}

// A target that may not be written is refused, with the system's reason,
// and left as it was: a file without write permission (for everyone, the
// administrator too), the same through a link, a folder, a missing folder.
TEST_F(FileReplace, TargetsThatMayNotBeWrittenAreRefused) {
    struct Case {
        const char* name;
        std::function<std::string()> setUp;
        std::string expectedReason;  // empty: any
    };
    const auto readOnly = [&](const std::string& name) {
        Put(name, "old");
        fs::permissions(P(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    };
    const Case cases[] = {
        {"read-only file", [&] { readOnly("model.mdl"); return P("model.mdl"); }, PermissionDeniedText()},
        {"read-only file through a link",
         [&] {
             readOnly("model.mdl");
             fs::create_symlink("model.mdl", dir / "link.mdl");
             return P("link.mdl");
         },
         PermissionDeniedText()},
        {"folder", [&] { fs::create_directories(dir / "model.mdl" / "x"); return P("model.mdl"); }, ""},
        {"missing folder", [&] { return P("no/such/model.mdl"); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string path = c.setUp();
        std::string reason;
        EXPECT_FALSE(WriteFileAtomically(path, std::string("new"), &reason));
        EXPECT_FALSE(reason.empty());
        if (!c.expectedReason.empty()) {
            EXPECT_EQ(reason, c.expectedReason);
        }
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(ReadTextFile(path), "old");
        }
        EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());
    }
}

// Writers that read the file after Open and write a changed copy lose no
// other writer's change: each holds the lock from its read to its rename,
// and one that waited on a file since replaced locks the new one.
TEST_F(FileReplace, OverlappingReadModifyWritesLoseNothing) {
    constexpr int kWriters = 4;
    constexpr int kRounds = 40;
    Put("count.txt", "0");
    std::vector<std::thread> writers;
    std::vector<int> failures(kWriters, 0);
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int r = 0; r < kRounds; ++r) {
                AtomicFileWriter writer(P("count.txt"), Durability::Scratch);
                auto text = writer.Open() ? ReadTextFile(writer.TargetPath()) : std::nullopt;
                std::string next = std::to_string(std::stoi(text.value_or("-1000000")) + 1);
                if (!text || !writer.Write(next) || !writer.Commit()) ++failures[static_cast<std::size_t>(w)];
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failures, std::vector<int>(kWriters, 0));
    EXPECT_EQ(Text("count.txt"), std::to_string(kWriters * kRounds));
    EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());
}

#ifndef _WIN32
// Two writers in the one order that matters, step by step: the second
// opens the file, the first puts its new file in place and lets go of the
// lock, and only then does the second lock what it opened. It holds the
// lock of a file the path no longer names, so it must try again on the new
// one; had it gone on, the first writer's change would be lost.
TEST_F(FileReplace, AWriterThatLocksAReplacedFileTriesTheNewOne) {
    Put("count.txt", "1");
    AtomicFileWriter first(P("count.txt"), Durability::Scratch);
    ASSERT_TRUE(first.Open());
    NativeFile second;
    LockTry got = TryLockExisting(P("count.txt"), second, nullptr, [&] {
        ASSERT_TRUE(first.Write(std::string("2")));
        ASSERT_TRUE(first.Commit());
    });
    EXPECT_EQ(got, LockTry::Replaced);
    EXPECT_EQ(Text("count.txt"), "2");
    // The next try locks the file the first writer left, and waits for none.
    EXPECT_EQ(TryLockExisting(P("count.txt"), second), LockTry::Locked);
    EXPECT_EQ(second.Identity(), IdentityOf(P("count.txt")));
    // While it is held, another writer is told the file is busy.
    NativeFile third;
    EXPECT_EQ(TryLockExisting(P("count.txt"), third), LockTry::Busy);
    second.Close();
    EXPECT_EQ(TryLockExisting(P("count.txt"), third), LockTry::Locked);
    EXPECT_EQ(TryLockExisting(P("none.txt"), third), LockTry::Missing);
}

// A writer killed at any moment leaves the old file or the new one, never
// a mix; what it leaves behind never stands in a later writer's way.
TEST_F(FileReplace, AWriterKilledAtAnyMomentLeavesOldOrNew) {
    constexpr std::size_t kSize = 4 << 20;
    const std::string oldText(kSize, 'A');
    const std::string newText(kSize, 'B');
    std::mt19937 random(12345);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 20; ++round) {
        Put("model.mdl", oldText);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFileWriter writer(P("model.mdl"));
            bool ok = writer.Open();
            for (std::size_t at = 0; ok && at < kSize; at += 64 * 1024)
                ok = writer.Write(newText.data() + at, 64 * 1024);
            _exit(ok && writer.Commit() ? 0 : 1);
        }
        usleep(static_cast<useconds_t>(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string now = Text("model.mdl");
        ASSERT_TRUE(now == oldText || now == newText) << "round " << round;
        (now == oldText ? sawOld : sawNew) += 1;
    }
    ASSERT_TRUE(WriteFileAtomically(P("model.mdl"), std::string("after")));
    EXPECT_EQ(Text("model.mdl"), "after");
    // Only killed runs leave temporary files, and never more than one each.
    EXPECT_LE(testkit::TemporaryFilesIn(dir.string()).size(), 20u);
    RecordProperty("killedBeforeRename", sawOld);
    RecordProperty("killedAfterRename", sawNew);
}
#endif

// Bytes changed in place: the file keeps its identity (a hard link sees the
// change, a symbolic link stays one) and nothing else is made in the folder.
TEST_F(FileReplace, ChangesInPlace) {
    Put("model.mdl", "0123456789");
    fs::create_hard_link(dir / "model.mdl", dir / "hard.mdl");
    fs::create_symlink("model.mdl", dir / "soft.mdl");
    auto before = IdentityOf(P("model.mdl"));
    auto upper = [](std::span<std::uint8_t> b) {
        for (auto& c : b) c = static_cast<std::uint8_t>(c + 'A' - '0');
        return true;
    };
    std::string reason;
    ASSERT_TRUE(ChangeBytesInPlace(P("soft.mdl"), 2, 4, upper, &reason)) << reason;
    EXPECT_EQ(Text("model.mdl"), "01CDEF6789");
    EXPECT_EQ(Text("hard.mdl"), "01CDEF6789");
    EXPECT_TRUE(fs::is_symlink(dir / "soft.mdl"));
    EXPECT_EQ(IdentityOf(P("model.mdl")), before);
    EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());

    // Refusals change nothing: a change that declines, bytes past the end,
    // a file that may not be written, a file that is not there.
    EXPECT_FALSE(ChangeBytesInPlace(P("model.mdl"), 0, 2, [](std::span<std::uint8_t>) { return false; }));
    EXPECT_FALSE(ChangeBytesInPlace(P("model.mdl"), 8, 4, upper, &reason));
    fs::permissions(P("model.mdl"), fs::perms::owner_read);
    EXPECT_FALSE(ChangeBytesInPlace(P("model.mdl"), 0, 2, upper, &reason));
    EXPECT_EQ(reason, PermissionDeniedText());
    EXPECT_FALSE(ChangeBytesInPlace(P("none.mdl"), 0, 2, upper, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(Text("model.mdl"), "01CDEF6789");
}

TEST_F(FileReplace, NamesFoundWhateverTheirCase) {
    Put("Gear.api", "gear");
    Put("nose.API", "nose");
    EXPECT_EQ(FindFileIgnoringCase(P("gear.api")), P("Gear.api"));
    EXPECT_EQ(FindFileIgnoringCase(P("NOSE.api")), P("nose.API"));
    EXPECT_EQ(FindFileIgnoringCase(P("Gear.api")), P("Gear.api"));
    EXPECT_EQ(FindFileIgnoringCase(P("tail.api")), std::nullopt);
}

}  // namespace
}  // namespace quorvel
