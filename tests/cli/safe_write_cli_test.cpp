// The command line under stress: writers of one file at once, a writer
// killed part way, hostile models under memory limits, and the messages
// that name a file and the system's reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "common/platform_files.hpp"
#include "input/identify.hpp"
#include "model_builder.hpp"
#include "output/new_model.hpp"
#include "output/update_in_place.hpp"
#include "output_fixtures.hpp"
#include "run_command.hpp"
#include "spawn_process.hpp"
#include "stray_files.hpp"

#ifndef _WIN32

#include <unistd.h>

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Bytes8 = std::vector<std::uint8_t>;

// Rounds of the concurrency tests: a few seconds in the suite;
// QUORVEL_STRESS_ROUNDS asks for more in a run by hand.
int Rounds(int usual) {
    const char* asked = std::getenv("QUORVEL_STRESS_ROUNDS");
    return asked ? std::max(1, std::atoi(asked)) : usual;
}

class SafeWriteCli : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("safe_write_cli_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    std::string Put(const std::string& name, const Bytes8& bytes) {
        EXPECT_TRUE(testkit::WriteBytes(P(name), bytes));
        return P(name);
    }
    Bytes8 Get(const std::string& name) const { return ReadWholeFile(P(name)).value_or(Bytes8{}); }
    static std::vector<std::string> Cli(std::vector<std::string> args) {
        args.insert(args.begin(), testkit::CliPath());
        return args;
    }
    static testkit::Finished Run(const std::vector<std::string>& args,
                                 std::optional<std::uint64_t> addressSpace = std::nullopt) {
        return testkit::Wait(testkit::Spawn(Cli(args), addressSpace));
    }

    // Runs two commands at once, `rounds` times, each round on a fresh copy
    // of `original`; `check` judges the file after a round from the two exit
    // codes.
    void TwoAtOnce(int rounds, const std::string& file, const Bytes8& original,
                   const std::vector<std::string>& first, const std::vector<std::string>& second,
                   const std::function<void(int round, int exitFirst, int exitSecond, const Bytes8& after)>& check) {
        for (int round = 0; round < rounds; ++round) {
            Put(file, original);
            auto a = testkit::Spawn(Cli(first));
            auto b = testkit::Spawn(Cli(second));
            testkit::Finished fa = testkit::Wait(a), fb = testkit::Wait(b);
            check(round, fa.exitCode, fb.exitCode, Get(file));
            if (::testing::Test::HasFailure()) {
                ADD_FAILURE() << "round " << round << "\n" << fa.err << fb.err;
                return;
            }
        }
        EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());
    }
};

Bytes8 Updated(const Bytes8& model, const Bytes8& code) {
    ModelBuild b = BuildUpdatedModel(model, 11, code);
    EXPECT_EQ(b.status, OutputStatus::Done);
    return b.bytes;
}

// Two updates of one layout 11 model at once, with code shorter and longer
// than the old: the second waits for the first, so the model is always one
// complete result, and a run that reports success has its result there.
TEST_F(SafeWriteCli, TwoUpdatesOfOneModelNeverTearIt) {
    const Bytes8 model = testkit::BuildModel(11, testkit::CodeOfLength(2000));
    const Bytes8 shortCode = testkit::CodeOfLength(120), longCode = testkit::CodeOfLength(9000);
    Put("short.bgl", testkit::BuildBglFile(shortCode));
    Put("long.bgl", testkit::BuildBglFile(longCode));
    // Whichever ran last decides the file, whatever it read.
    const std::set<Bytes8> shortLast{Updated(model, shortCode), Updated(Updated(model, longCode), shortCode)};
    const std::set<Bytes8> longLast{Updated(model, longCode), Updated(Updated(model, shortCode), longCode)};
    int bothSucceeded = 0;
    TwoAtOnce(Rounds(100), "plane.mdl", model, {"update", P("plane.mdl"), P("short.bgl"), "--no-backup"},
              {"update", P("plane.mdl"), P("long.bgl"), "--no-backup"},
              [&](int, int exitShort, int exitLong, const Bytes8& after) {
                  bool isShort = shortLast.count(after) > 0, isLong = longLast.count(after) > 0;
                  ASSERT_TRUE(isShort || isLong) << "a torn model";
                  if (exitShort == 0 && exitLong != 0) {
                      ASSERT_TRUE(isShort);
                  }
                  if (exitLong == 0 && exitShort != 0) {
                      ASSERT_TRUE(isLong);
                  }
                  ASSERT_TRUE(exitShort == 0 || exitLong == 0);
                  bothSucceeded += exitShort == 0 && exitLong == 0;
              });
    // A writer waits for the other rather than failing.
    EXPECT_EQ(bothSucceeded, Rounds(100));
}

// The other writers, two at once on one file: the result is always one of
// the two complete files.
TEST_F(SafeWriteCli, TwoWritersOfOneFileLeaveOneCompleteResult) {
    Put("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(400)));
    const Bytes8 model = testkit::BuildModel(2, testkit::CodeOfLength(400));
    const Bytes8 air = testkit::BuildAirFile({testkit::AirText(1, "Old"), testkit::AirNumeric(1000, 3000)});
    struct Case {
        const char* name;
        std::string file;
        Bytes8 original;
        std::vector<std::string> first, second;
    };
    const Case cases[] = {
        {"new", "out.mdl", {1, 2, 3},
         {"new", P("new.bgl"), P("out.mdl"), "--layout", "2"},
         {"new", P("new.bgl"), P("out.mdl"), "--layout", "7"}},
        {"air", "plane.air", air,
         {"air", P("plane.air"), "--title", "First"},
         {"air", P("plane.air"), "--title", "Second title"}},
        {"disasm", "plane.scx", {1, 2, 3},
         {"disasm", P("plane.mdl"), "-o", P("plane.scx"), "--force"},
         {"disasm", P("plane.mdl"), "-o", P("plane.scx"), "--force", "--master"}},
    };
    Put("plane.mdl", model);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two results, each written alone.
        Put(c.file, c.original);
        ASSERT_EQ(Run(c.first).exitCode, 0);
        Bytes8 firstResult = Get(c.file);
        Put(c.file, c.original);
        ASSERT_EQ(Run(c.second).exitCode, 0);
        Bytes8 secondResult = Get(c.file);
        ASSERT_NE(firstResult, secondResult);
        TwoAtOnce(Rounds(30), c.file, c.original, c.first, c.second,
                  [&](int, int exitFirst, int exitSecond, const Bytes8& after) {
                      ASSERT_TRUE(after == firstResult || after == secondResult);
                      ASSERT_EQ(exitFirst, 0);
                      ASSERT_EQ(exitSecond, 0);
                  });
    }
}

// An update killed at any moment leaves the old model or the new one, and
// what a killed run leaves behind never stands in the way of the next.
TEST_F(SafeWriteCli, AnUpdateKilledAtAnyMomentLeavesOldOrNew) {
    const Bytes8 model = testkit::BuildModel(7, testkit::CodeOfLength(1000));
    const Bytes8 code = testkit::CodeOfLength(900000);
    Put("big.bgl", testkit::BuildBglFile(code));
    ModelBuild built = BuildUpdatedModel(model, 7, code);
    ASSERT_EQ(built.status, OutputStatus::Done);
    std::mt19937 random(4242);
    for (int round = 0; round < 15; ++round) {
        Put("plane.mdl", model);
        auto run = testkit::Spawn(Cli({"update", P("plane.mdl"), P("big.bgl"), "--no-backup"}));
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
        testkit::Kill(run);
        testkit::Wait(run);
        Bytes8 after = Get("plane.mdl");
        ASSERT_TRUE(after == model || after == built.bytes) << "round " << round;
    }
    Put("plane.mdl", model);
    EXPECT_EQ(Run({"update", P("plane.mdl"), P("big.bgl"), "--no-backup"}).exitCode, 0);
    EXPECT_EQ(Get("plane.mdl"), built.bytes);
}

// A layout 2 model whose length field spans megabytes of words no walk
// knows: each command stays in a small, fixed amount of memory, and under a
// tight address-space limit ends as usual, never with a raw exception.
TEST_F(SafeWriteCli, HostileModelsStayInBoundedMemory) {
    constexpr std::size_t kSize = 4 << 20;
    Bytes8 f = testkit::BuildModel(2, testkit::CodeOfLength(100));
    f.resize(kSize);
    std::mt19937 random(99);
    for (std::size_t i = 4614; i + 1 < kSize; i += 2) {
        f[i] = static_cast<std::uint8_t>(random());
        f[i + 1] = static_cast<std::uint8_t>(0xC0 | random());  // no code the checker or the scan knows
    }
    const std::uint32_t length = kSize - 4612 - 2;
    for (int i = 0; i < 4; ++i) f[4604 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    f[kSize - 2] = f[kSize - 1] = 0;  // the block ends properly
    std::string path = Put("hostile.mdl", f);
    const std::vector<std::vector<std::string>> commands = {
        {"check", path}, {"info", path}, {"disasm", path, "-o", P("hostile.scx"), "--force"}};
    for (const auto& command : commands) {
        SCOPED_TRACE(command[0]);
        testkit::Finished free = Run(command);
        EXPECT_LT(free.peakMemoryKb, 100 * 1024);
        EXPECT_GE(free.exitCode, 0);
        EXPECT_LE(free.exitCode, 2);
        testkit::Finished limited = Run(command, 256ull << 20);
        EXPECT_EQ(limited.exitCode, free.exitCode) << limited.err;
        EXPECT_EQ(limited.err.find("std::"), std::string::npos) << limited.err;
    }
    // The check shows a part of its log and says how much is left out; its
    // log file holds the same, small whatever the model.
    testkit::Finished check = Run({"check", path});
    EXPECT_NE(check.out.find(" lines left out ***"), std::string::npos);
    EXPECT_LT(check.out.size(), 200u * 1024);
    const fs::path log = fs::path(TemporaryFolder()) / ("quorvel-" + UserFolderTag()) / "Travik.log";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_LT(fs::file_size(log), 200u * 1024);
}

// An assembly reads its source, its preprocessed file and its log a block
// at a time: megabytes of noise take no more memory than a small source,
// and end as a failed assembly with its log, also under a tight
// address-space limit.
TEST_F(SafeWriteCli, AnAssemblyOfNoiseStaysInBoundedMemory) {
    constexpr std::size_t kSize = 12 << 20;
    {
        // Gone before the command starts: a child's peak counts what it had
        // before it was replaced by the command.
        Bytes8 noise(kSize);
        std::mt19937 random(7);
        for (auto& b : noise) b = static_cast<std::uint8_t>(random());
        Put("noise.scx", noise);
    }
    testkit::Finished free = Run({"asm", P("noise.scx")});
    EXPECT_EQ(free.exitCode, 1) << free.err;
    EXPECT_LT(free.peakMemoryKb, static_cast<long>(kSize / 1024));
    EXPECT_NE(free.out.find("Assembly Failed on 1st Pass  "), std::string::npos);
    testkit::Finished limited = Run({"asm", P("noise.scx")}, 48ull << 20);
    EXPECT_EQ(limited.exitCode, 1) << limited.err;
    EXPECT_EQ(limited.out, free.out);
    EXPECT_FALSE(fs::exists(P("noise.bgl")));
}

// Running out of memory is a message, not a raw exception, and changes no
// file: an assembly of a source whose one line does not fit a small
// address-space limit.
TEST_F(SafeWriteCli, RunningOutOfMemoryIsAClearMessage) {
    std::string source(40 << 20, 'x');
    ASSERT_TRUE(WriteFileAtomically(P("big.scx"), source));
    testkit::Finished r = Run({"asm", P("big.scx")}, 96ull << 20);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find("not enough memory"), std::string::npos) << r.out;
    EXPECT_EQ(r.err.find("std::"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(P("big.bgl")));
}

// A message about a file names it, then gives the system's reason.
TEST_F(SafeWriteCli, MessagesNameTheFileAndTheReason) {
    const std::string missing = P("no/such.mdl");
    Put("plane.mdl", testkit::BuildModel(2, testkit::CodeOfLength(100)));
    Put("plane.bgl", testkit::BuildBglFile(testkit::CodeOfLength(100)));
    const std::string noFile = std::generic_category().message(ENOENT);
    struct Case {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"info", missing}, missing + ": Error Opening .MDL File (" + noFile + ")"},
        {{"check", missing}, missing + ": Error Opening .MDL File (" + noFile + ")"},
        {{"disasm", missing}, missing + ": Error Opening .MDL File (" + noFile + ")"},
        {{"update", missing, P("plane.bgl")}, missing + ": Error Opening .MDL File (" + noFile + ")"},
        {{"update", P("plane.mdl"), P("none.bgl")}, P("none.bgl") + ": Could not Open Graphics File!! (" + noFile + ")"},
        {{"air", P("none.air")}, P("none.air") + ": Could not Open .air File (" + noFile + ")"},
        {{"asm", P("none.scx")}, P("none.scx") + ": source file not found (" + noFile + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        testkit::Finished r = Run(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("quorvel-cli: " + c.line + "\n"), std::string::npos) << r.err;
    }
}

// With no log to report to, the assembler's caller is told.
TEST_F(SafeWriteCli, AsmSaysWhenItsLogCannotBeWritten) {
    ASSERT_TRUE(WriteFileAtomically(P("plane.scx"), std::string("Area( R )\r\n  Return\r\nEndA\r\n")));
    fs::create_directories(dir / "AsmErr.log" / "x");
    testkit::Finished r = Run({"asm", P("plane.scx")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("quorvel-cli: " + P("AsmErr.log") + ": Cannot write the error log AsmErr.log ("),
              std::string::npos)
        << r.err;
}

// As a user without the administrator's rights (the tests may run as root:
// the commands then run as "nobody"): a model in a folder the user may not
// write can still be repaired, since the repair writes its 4 bytes in
// place, but not updated; a model the user may not write is neither.
TEST_F(SafeWriteCli, AnOrdinaryUsersFoldersAndFiles) {
    const bool root = geteuid() == 0;
    fs::create_directories(dir / "tmp");
    fs::permissions(dir / "tmp", fs::perms::all);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const Bytes8 model = testkit::BuildModel(2, testkit::CodeOfLength(100));
    testkit::ModelOptions o;
    o.lengthField = 120;  // the code ends after 100 bytes
    const Bytes8 wrongLength = testkit::BuildModel(2, testkit::CodeOfLength(100), o);
    Put("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(50)));
    auto run = [&](const std::string& args) {
        std::string as = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        return testkit::RunCommand("TMPDIR=" + testkit::ShellQuote((dir / "tmp").string()) + " " + as +
                                   testkit::ShellQuote(testkit::CliPath()) + " " + args);
    };
    const std::string denied = std::generic_category().message(EACCES);
    struct Case {
        const char* name;
        bool folderWritable, modelWritable;
        bool repaired;
    } cases[] = {
        {"read-only folder", false, true, true},
        {"read-only model", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path folder = dir / c.name;
        fs::create_directories(folder);
        std::string path = (folder / "plane.mdl").string();
        ASSERT_TRUE(testkit::WriteBytes(path, model));
        fs::permissions(path, c.modelWritable ? fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec |
                                                                   fs::perms::others_exec)
                                              : fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        fs::permissions(folder, c.folderWritable ? fs::perms::all
                                                 : fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                                       fs::perms::group_exec | fs::perms::others_read |
                                                       fs::perms::others_exec);
        auto update = run("update " + testkit::ShellQuote(path) + " " + testkit::ShellQuote(P("new.bgl")) +
                          " --no-backup");
        EXPECT_EQ(update.exitCode, 2) << update.err;
        EXPECT_NE(update.err.find(path + ": Error Writing .mdl File - the file has not been changed (" + denied + ")"),
                  std::string::npos)
            << update.err;
        EXPECT_EQ(ReadWholeFile(path), model);
        // Now a length field to repair, written by the test's own user.
        auto modelPermissions = fs::status(path).permissions();
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
        ASSERT_TRUE(testkit::WriteBytes(path, wrongLength));
        fs::permissions(path, modelPermissions);
        auto fix = run("check --fix-length " + testkit::ShellQuote(path));
        EXPECT_EQ(fix.exitCode, c.repaired ? 0 : 2) << fix.out << fix.err;
        auto after = ReadWholeFile(path).value_or(Bytes8{});
        ASSERT_EQ(after.size(), model.size());
        EXPECT_EQ(after[4604], c.repaired ? 100 : 120);
        fs::permissions(folder, fs::perms::all);
    }
}

// A model that does not open is refused by every command that reads or
// writes it, with the same words, and is left as it was.
TEST_F(SafeWriteCli, EveryCommandGivesTheSameVerdict) {
    Put("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(100)));
    testkit::ModelOptions o;
    o.lengthField = -16;  // stored as 0xFFFFFFF0
    Bytes8 negative = testkit::BuildModel(2, testkit::CodeOfLength(100), o);
    negative[4612 - 18] = 0x22;  // a Return right before where the length points
    negative[4612 - 17] = 0x00;
    o.lengthField = 1 << 24;
    struct Case {
        const char* name;
        Bytes8 model;
        std::string words;
    } cases[] = {
        {"length 0xFFFFFFF0", negative, "Invalid BGL EOF Byte. Run 'quorvel-cli check' on the model"},
        {"layout 11 block past the end", testkit::BuildModel(11, testkit::CodeOfLength(100), o),
         "Format not recognised, or error in .mdl File"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Put("plane.mdl", c.model);
        const std::vector<std::vector<std::string>> commands = {
            {"info", path},
            {"disasm", path, "-o", P("plane.scx")},
            {"update", path, P("new.bgl")},
            {"new", P("new.bgl"), P("out.mdl"), "--from", path},
        };
        for (const auto& command : commands) {
            SCOPED_TRACE(command[0]);
            testkit::Finished r = Run(command);
            EXPECT_NE(r.exitCode, 0);
            EXPECT_NE(r.err.find("quorvel-cli: " + path + ": " + c.words + "\n"), std::string::npos) << r.err;
            EXPECT_EQ(Get("plane.mdl"), c.model);
        }
        EXPECT_FALSE(fs::exists(P("out.mdl")));
        EXPECT_FALSE(fs::exists(P("plane.scx")));
    }
}

// A repair racing a new model written over the same file, and two repairs
// at once: the repair measures and writes under one lock on the file it
// measured, so the model always ends with a length that matches its code
// (it opens), never a correction measured on other bytes.
TEST_F(SafeWriteCli, RepairsRacingOtherWritersNeverWriteAStaleLength) {
    testkit::ModelOptions o;
    o.lengthField = 120;  // the code ends after 100 bytes
    const Bytes8 broken = testkit::BuildModel(2, testkit::CodeOfLength(100), o);
    Put("new.bgl", testkit::BuildBglFile(testkit::CodeOfLength(3000)));
    Put("m.mdl", broken);
    ASSERT_EQ(Run({"check", "--fix-length", P("m.mdl")}).exitCode, 0);
    const Bytes8 repaired = Get("m.mdl");
    Put("m.mdl", broken);
    ASSERT_EQ(Run({"new", P("new.bgl"), P("m.mdl"), "--layout", "2"}).exitCode, 0);
    const Bytes8 rebuilt = Get("m.mdl");
    int bothSucceeded = 0;
    TwoAtOnce(Rounds(20), "m.mdl", broken, {"check", "--fix-length", P("m.mdl")},
              {"new", P("new.bgl"), P("m.mdl"), "--layout", "2"}, [&](int, int exitFix, int exitNew, const Bytes8& after) {
                  ASSERT_EQ(exitNew, 0);
                  ASSERT_EQ(after, rebuilt);  // the new model, whenever the repair ran
                  bothSucceeded += exitFix == 0;
              });
    RecordProperty("repairSucceededToo", bothSucceeded);
    TwoAtOnce(Rounds(20), "m.mdl", broken, {"check", "--fix-length", P("m.mdl")},
              {"check", "--fix-length", P("m.mdl")}, [&](int, int exitA, int exitB, const Bytes8& after) {
                  ASSERT_EQ(after, repaired);
                  ASSERT_TRUE(exitA == 0 || exitB == 0);
              });
}

// Two edits of one .air file at once, each of one text: the file is read,
// changed and written under one lock, so both edits are kept.
TEST_F(SafeWriteCli, TwoAirEditsAtOnceKeepBoth) {
    const Bytes8 air = testkit::BuildAirFile({testkit::AirText(1, "T0"), testkit::AirNumeric(1000, 3000),
                                              testkit::AirText(4, "N0")});
    Put("t.air", air);
    ASSERT_EQ(Run({"air", P("t.air"), "--title", "T1", "--tail", "N2"}).exitCode, 0);
    const Bytes8 both = Get("t.air");
    TwoAtOnce(Rounds(20), "t.air", air, {"air", P("t.air"), "--title", "T1"}, {"air", P("t.air"), "--tail", "N2"},
              [&](int, int exitTitle, int exitTail, const Bytes8& after) {
                  ASSERT_EQ(exitTitle, 0);
                  ASSERT_EQ(exitTail, 0);
                  ASSERT_EQ(after, both);
              });
}

// Writers killed part way leave their temporary files; the next write in
// the folder removes them all. Rounds: QUORVEL_STRESS_ROUNDS.
TEST_F(SafeWriteCli, TemporaryFilesOfKilledWritersGoWithTheNextWrite) {
    const Bytes8 model = testkit::BuildModel(7, testkit::CodeOfLength(1000));
    Put("big.bgl", testkit::BuildBglFile(testkit::CodeOfLength(900000)));
    Put("t.air", testkit::BuildAirFile({testkit::AirText(1, "T"), testkit::AirNumeric(1000, 8 << 20)}));
    {
        std::string text = "Area( R )\r\n";
        for (int i = 0; i < 200000; ++i) text += "  Dwd( 1 2 3 4 5 6 7 8 )\r\n";
        text += "EndA\r\n";
        ASSERT_TRUE(WriteFileAtomically(P("p.scx"), text));
    }
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"update", {"update", P("plane.mdl"), P("big.bgl"), "--no-backup"}},
        {"new", {"new", P("big.bgl"), P("out.mdl"), "--layout", "7"}},
        {"air", {"air", P("t.air"), "--title", "New"}},
        {"asm", {"asm", P("p.scx")}},
    };
    std::mt19937 random(777);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < Rounds(10); ++round) {
            Put("plane.mdl", model);
            auto run = testkit::Spawn(Cli(c.args));
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
            testkit::Kill(run);
            testkit::Wait(run);
        }
        RecordProperty(std::string("leftBy_") + c.name, static_cast<int>(testkit::TemporaryFilesIn(dir.string()).size()));
        // A writer that finished before its kill has left the long code in
        // the model, which the next update would refuse to read.
        Put("plane.mdl", model);
        testkit::Finished r = Run(c.args);
        ASSERT_EQ(r.exitCode, 0) << r.err << r.out;
        EXPECT_TRUE(testkit::TemporaryFilesIn(dir.string()).empty());
    }
}

// The checker's log is its user's own: a root-owned log does not block
// another user's check and repair, and a link planted under the log
// folder's name is not followed: the check goes on without a log.
TEST_F(SafeWriteCli, CheckerLogBelongsToItsUser) {
    testkit::ModelOptions o;
    o.lengthField = 120;
    const Bytes8 broken = testkit::BuildModel(2, testkit::CodeOfLength(100), o);
    fs::create_directories(dir / "tmp");
    fs::permissions(dir / "tmp", fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    const std::string tmp = testkit::ShellQuote((dir / "tmp").string());
    auto run = [&](const std::string& args, bool asNobody) {
        std::string as = asNobody ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
        return testkit::RunCommand("TMPDIR=" + tmp + " " + as + testkit::ShellQuote(testkit::CliPath()) + " " + args);
    };
    // A link planted where this user's log folder goes, to a file of another.
    Put("victim.txt", {'v'});
    fs::create_symlink(dir / "victim.txt", dir / "tmp" / ("quorvel-" + UserFolderTag()));
    std::string model = Put("plane.mdl", broken);
    auto fix = run("check --fix-length " + testkit::ShellQuote(model), false);
    EXPECT_EQ(fix.exitCode, 0) << fix.err;
    EXPECT_NE(fix.err.find("Cannot create"), std::string::npos) << fix.err;
    EXPECT_EQ(Get("victim.txt"), Bytes8{'v'});
    EXPECT_EQ(Get("plane.mdl")[4604], 100);
    if (geteuid() != 0) return;  // no other user to run as
    fs::remove(dir / "tmp" / "quorvel-0");
    Put("plane.mdl", broken);
    EXPECT_EQ(run("check " + testkit::ShellQuote(model), false).exitCode, 1);
    ASSERT_TRUE(fs::exists(dir / "tmp" / "quorvel-0" / "Travik.log"));
    fs::permissions(model, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fix = run("check --fix-length " + testkit::ShellQuote(model), true);
    EXPECT_EQ(fix.exitCode, 0) << fix.err;
    EXPECT_EQ(fix.err.find("Cannot create"), std::string::npos) << fix.err;
    EXPECT_EQ(Get("plane.mdl")[4604], 100);
    EXPECT_TRUE(fs::exists(dir / "tmp" / "quorvel-65534" / "Travik.log"));
}

}  // namespace
}  // namespace quorvel

#endif
