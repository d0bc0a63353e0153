// The platform layer on Windows itself: paths in the ANSI code page, the
// folders the program uses, files under names beyond ASCII, and programs
// started with the shell's "open" verb.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "common/file_io.hpp"
#include "common/platform.hpp"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The ANSI spelling of a wide text; empty when the code page cannot spell it.
std::string Ansi(const std::wstring& wide) {
    BOOL lossy = FALSE;
    BOOL* check = GetACP() == CP_UTF8 ? nullptr : &lossy;
    int n = WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, check);
    std::string text(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, text.data(), n, nullptr, check);
    if (n <= 0 || lossy) return std::string();
    text.resize(static_cast<std::size_t>(n - 1));
    return text;
}

// The euro sign is 0x80 in the Western code page, where reading the byte as
// Latin-1 would give U+0080: a conversion that skips the code page shows.
const std::wstring kBeyondAscii = L"\u20AC Fl\u00FCgel";

TEST(NativePath, ReadsAndWritesTheAnsiCodePage) {
    const std::wstring names[] = {L"C:\\plain\\model.mdl", L"C:\\" + kBeyondAscii + L"\\model.mdl",
                                  L"caf\u00E9\\Stra\u00DFe.scx"};
    for (const auto& wide : names) {
        std::string text = Ansi(wide);
        if (text.empty()) continue;  // not in this system's code page
        EXPECT_EQ(NativePath(text).native(), wide) << text;
        EXPECT_EQ(PathText(fs::path(wide)), text) << text;
    }
}

TEST(PathText, NameBeyondTheCodePageGivesItsShortForm) {
    fs::path dir = NativePath(TemporaryFolder()) / L"quorvel \u65E5\u672C";
    if (!Ansi(dir.native()).empty()) GTEST_SKIP() << "the code page spells the name";
    ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    std::string text = PathText(dir);
    if (GetShortPathNameW(dir.c_str(), nullptr, 0) == 0) GTEST_SKIP() << "the volume has no short names";
    EXPECT_EQ(text.find('?'), std::string::npos) << text;
    EXPECT_TRUE(DirectoryExists(text)) << text;
    RemoveDirectoryW(dir.c_str());
}

TEST(Folders, EndInTheSeparatorAndExist) {
    EXPECT_EQ(PathSeparator(), '\\');
    std::string temporary = TemporaryFolder();
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(temporary.back(), '\\');
    EXPECT_TRUE(DirectoryExists(temporary));
    std::string program = ProgramFolder();
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(program.back(), '\\');
    EXPECT_TRUE(FileExists(program + "windows_platform_tests.exe"));
    // Both separators split a path; the drive's root keeps its backslash.
    EXPECT_EQ(FolderOf("C:\\sims/FS2002\\plane.mdl"), "C:\\sims/FS2002");
    EXPECT_EQ(FileNameOf("C:\\sims/plane.mdl"), "plane.mdl");
    EXPECT_EQ(TolvaneLibraryFileName(), "Tolvane.dll");
}

// A scratch folder whose name goes beyond ASCII.
class BeyondAsciiFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = Ansi(kBeyondAscii);
        if (name.empty()) GTEST_SKIP() << "the code page cannot spell " << "the folder's name";
        root_ = TemporaryFolder() + "quorvel " + name + "\\";
        ASSERT_TRUE(CreateDirectoryIfMissing(root_));
        // Made by the wide call under its Unicode name: the 8-bit one must
        // have been read in the code page.
        wideRoot_ = NativePath(TemporaryFolder()).native() + L"quorvel " + kBeyondAscii + L"\\";
        ASSERT_NE(GetFileAttributesW(wideRoot_.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    void TearDown() override {
        std::error_code ec;
        if (!wideRoot_.empty()) fs::remove_all(fs::path(wideRoot_), ec);
    }

    std::string root_;
    std::wstring wideRoot_;
};

TEST_F(BeyondAsciiFolder, FilesAreWrittenReplacedFoundAndRemoved) {
    const std::string path = root_ + "Modell.mdl";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("old")));
    ASSERT_TRUE(WriteFileAtomically(path, std::string("new")));  // over the old one
    EXPECT_EQ(ReadTextFile(path), "new");
    EXPECT_NE(GetFileAttributesW((wideRoot_ + L"Modell.mdl").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(FileExists(path + ".part~"));

    // Names are found whatever their case, as the file system does.
    EXPECT_TRUE(FileExists(root_ + "MODELL.MDL"));
    EXPECT_TRUE(SameFile(path, root_ + "modell.mdl"));

    {
        AtomicFileWriter writer(path);
        ASSERT_TRUE(writer.Open());
        ASSERT_TRUE(writer.Write(std::string_view("in ")));
        ASSERT_TRUE(writer.Write(std::string_view("pieces")));
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(ReadWholeFile(path), (std::vector<std::uint8_t>{'i', 'n', ' ', 'p', 'i', 'e', 'c', 'e', 's'}));
    ASSERT_TRUE(CopyFileReplacing(path, root_ + "Kopie.mdl"));
    EXPECT_EQ(ReadTextFile(root_ + "Kopie.mdl"), "in pieces");

    EXPECT_TRUE(CreateDirectoryIfMissing(root_ + "a\\b"));
    EXPECT_TRUE(DirectoryExists(root_ + "a\\b\\"));
    EXPECT_TRUE(RemoveFile(path));
    EXPECT_FALSE(FileExists(path));
}

TEST_F(BeyondAsciiFolder, StartProgramOpensInTheWorkingFolder) {
    const std::string self = ProgramFolder() + "windows_platform_tests.exe";
    ASSERT_TRUE(StartProgram(ProgramStart{self, "--touch started.txt", root_, {}}));
    // The program runs on its own; it leaves its mark in its working folder.
    bool seen = false;
    for (int i = 0; i < 200 && !seen; ++i) {
        seen = FileExists(root_ + "started.txt");
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(StartProgram(ProgramStart{root_ + "no such program.exe", "", root_, {}}));
    // A working folder that is not there is no start either.
    EXPECT_FALSE(StartProgram(ProgramStart{self, "--touch x.txt", root_ + "none\\", {}}));
}

}  // namespace
}  // namespace quorvel

// "--touch NAME": the program started by the test above, which makes NAME in
// its working folder.
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--touch") == 0) {
        std::FILE* f = std::fopen(argv[2], "wb");
        return f && std::fclose(f) == 0 ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
