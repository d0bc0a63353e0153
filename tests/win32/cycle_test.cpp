// The modder's whole cycle through the main window, as a user clicks it:
// open a bundled sample, save its standard listing, assemble it with
// Tolvane, update the model in place. The files made are the native
// build's, byte for byte (its cycle run by scripts/wine_tests.sh with the
// command-line tool). And a listing that does not assemble: its log is
// shown and nothing is accepted.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/platform.hpp"
#include "program_fixture.hpp"

namespace quorvel::win32::test {
namespace {

// Shows a tab as a click on it does.
void ShowPage(MainWindowView& view, int index) {
    SendMessageW(view.Pages(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR header{view.Pages(), 0, TCN_SELCHANGE};
    SendMessageW(view.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
}

HWND Control(QuorvelProgram& program, const char* name) { return program.Window().bind.Find(name); }

std::vector<std::string> Samples() {
    std::vector<std::string> samples;
    const std::string folder = SamplesFolder();
    if (folder.empty()) return samples;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder), ec))
        if (entry.path().extension() == ".mdl") samples.push_back(PathText(entry.path()));
    std::sort(samples.begin(), samples.end());
    return samples;
}

// The program with its settings in place, shown, the sample copied into
// its work folder and opened; false when the open failed.
struct OpenedSample {
    OpenedSample(const std::string& sample, const std::string& testName)
        : name(std::filesystem::path(NativePath(sample)).stem().string()),
          folder(testName + "_" + name),
          views(answers, folder.work),
          program(Configured(folder), nullptr, views.Views()) {
        model = folder.work + name + ".mdl";
        CopyOneFile(sample, model);
        program.Ports().timer.shortenedIntervalMs = 50;
        program.Start();
    }
    static ShellEnvironment Configured(const ProgramFolder& f) {
        f.Configure();
        return f.Environment();
    }
    bool Open() {
        answers.FileDialog(model);
        return Click(Control(program, "sbOpen")) && answers.Done() && Text(Control(program, "InFName")) == model;
    }
    // Chooses Tolvane, assembles, and waits for the error-log window.
    bool Assemble() {
        if (!Click(Control(program, "rgAsmblr_2")) || !Click(Control(program, "sbComp"))) return false;
        return PumpUntil([this] { return !answers.Seen().empty() && answers.Seen().back() == "window:TFmScaErr"; },
                         60000);
    }

    std::string name;
    ProgramFolder folder;
    Answers answers;
    StandIns views;
    QuorvelProgram program;
    std::string model;
};

TEST(Cycle, OpenListAssembleWithTolvaneAndUpdateAsTheNativeBuildDoes) {
    const auto samples = Samples();
    if (samples.empty()) GTEST_SKIP() << "QUORVEL_SAMPLES names no folder of samples";
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        OpenedSample s(sample, "cycle");
        ASSERT_TRUE(s.Open());
        MainWindowView& view = s.program.Window();
        EXPECT_EQ(view.PanelText(0), s.name + ".mdl");
        EXPECT_FALSE(Enabled(Control(s.program, "sbOpen")));
        if (&sample == &samples.front()) SaveScreenshot(view.Handle(), "main_window_opened");

        ASSERT_TRUE(Click(Control(s.program, "sbNext")));
        const std::string listing = s.folder.work + s.name + ".scx";
        s.answers.FileDialog(listing);
        ASSERT_TRUE(Click(Control(s.program, "btnOK")));
        EXPECT_EQ(Text(Control(s.program, "SceFName")), listing);
        EXPECT_FALSE(ReadBytes(listing).empty());
        if (&sample == &samples.front()) SaveScreenshot(view.Handle(), "main_window_source");

        ASSERT_TRUE(s.Assemble());
        EXPECT_TRUE(s.views.errorLogOk);
        const std::string bgl = s.folder.work + s.name + ".bgl";
        EXPECT_EQ(Text(Control(s.program, "BglFName")), bgl);

        ShowPage(view, 2);
        ASSERT_TRUE(Click(Control(s.program, "sbUpdate")));
        EXPECT_EQ(view.PanelText(1), ".mdl File has been updated");
        EXPECT_TRUE(Enabled(Control(s.program, "sbFly")) || !s.program.Form().sbFly.enabled);
        if (&sample == &samples.front()) SaveScreenshot(view.Handle(), "main_window_output");

        const std::string native = NativeCycleFolder();
        if (native.empty()) continue;
        const std::string theirs = native + "\\" + s.name + "\\" + s.name;
        EXPECT_EQ(ReadBytes(bgl), ReadBytes(theirs + ".bgl")) << "the assembled code";
        EXPECT_EQ(ReadBytes(s.model), ReadBytes(theirs + ".mdl")) << "the updated model";
        s.answers.otherBoxes = IDYES;
        s.program.Window().onClosed = [] {};
        s.program.Form().closed = true;
    }
}

TEST(Cycle, AFailedAssemblyShowsItsLogAndAcceptsNothing) {
    const auto samples = Samples();
    if (samples.empty()) GTEST_SKIP() << "QUORVEL_SAMPLES names no folder of samples";
    OpenedSample s(samples.front(), "failed");
    ASSERT_TRUE(s.Open());
    ASSERT_TRUE(Click(Control(s.program, "sbNext")));
    const std::string broken = s.folder.work + "broken.scx";
    std::ofstream(NativePath(broken), std::ios::binary) << "Header( 1 )\r\nNoSuchInstruction( 1 2 3 )\r\n";
    s.answers.FileDialog(broken);
    ASSERT_TRUE(Click(Control(s.program, "btnReload")));
    EXPECT_EQ(Text(Control(s.program, "SceFName")), broken);
    EXPECT_EQ(Text(Control(s.program, "Label8")), " Using previously saved source file");

    ASSERT_TRUE(s.Assemble());
    EXPECT_FALSE(s.views.errorLogOk);
    bool namesAnError = false;
    for (const auto& line : s.views.errorLog) namesAnError |= line.find("Error") != std::string::npos;
    EXPECT_TRUE(namesAnError) << "the log shown: " << testing::PrintToString(s.views.errorLog);
    // Closed with Abort: nothing is accepted, nothing is waited for.
    PumpMessages();
    EXPECT_EQ(Text(Control(s.program, "BglFName")), "");
    EXPECT_EQ(Text(Control(s.program, "DataLength")), "0");
    EXPECT_FALSE(s.program.Form().sbUpdate.enabled);
    EXPECT_FALSE(s.program.Ports().timer.Running());
    EXPECT_TRUE(ReadBytes(s.folder.work + "broken.bgl").empty());
}

}  // namespace
}  // namespace quorvel::win32::test
