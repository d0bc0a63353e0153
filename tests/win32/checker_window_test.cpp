// Tolvane's own windows inside a windowed program, reached as the program
// reaches them (the library file beside it, its exports by name): the
// checker's window with the model's log, its repair and its ways to close,
// modal over the program's window; and the assembler's "Too Many
// Calls/Jumps" box.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/file_io.hpp"
#include "common/platform.hpp"
#include "library/win32/travik_dialog_ids.hpp"
#include "shell/system_ports.hpp"
#include "win32/win_text.hpp"
#include "win32_test_support.hpp"

namespace quorvel::win32::test {
namespace {

namespace ids = travik_ids;

constexpr const char* kCaption = "Microsoft Flight Simulator Model (.mdl) File Checker v1.07";
constexpr std::size_t kLengthField = 4604;  // of the aafConv98 layout
constexpr std::size_t kCodeStart = 4612;

std::string TolvanePath() { return ProgramFolder() + "Tolvane.dll"; }

// The checker's window of this thread, once shown.
HWND FindChecker() {
    struct Search {
        HWND found = nullptr;
    } search;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM lParam) -> BOOL {
            if (!IsWindowVisible(hwnd) || Text(hwnd) != kCaption) return TRUE;
            reinterpret_cast<Search*>(lParam)->found = hwnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Acts once on the checker's window, from a timer, while the export waits
// in it.
class OnChecker {
public:
    explicit OnChecker(std::function<void(HWND)> act) : act_(std::move(act)) {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 50, &OnChecker::Tick);
    }
    ~OnChecker() {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    bool Acted() const { return acted_; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        OnChecker* self = current_;
        if (!self || self->acted_ || self->busy_) return;
        HWND checker = FindChecker();
        if (!checker) return;
        self->busy_ = true;
        self->acted_ = true;
        self->act_(checker);
        self->busy_ = false;
    }

    static inline OnChecker* current_ = nullptr;
    std::function<void(HWND)> act_;
    UINT_PTR timer_ = 0;
    bool acted_ = false;
    bool busy_ = false;
};

// What the window showed when it came up.
struct Shown {
    std::string edit1, log, exitCaption;
    bool corrEnabled = false, termEnabled = false;
    int width = 0, height = 0, dpi = 0;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    std::string logFace;
    int logWeight = 0;
};

Shown Read(HWND checker) {
    Shown shown;
    shown.edit1 = Text(GetDlgItem(checker, ids::kEdit1));
    shown.log = Text(GetDlgItem(checker, ids::kRichEdit1));
    shown.exitCaption = Text(GetDlgItem(checker, ids::kBtnExit));
    shown.corrEnabled = Enabled(GetDlgItem(checker, ids::kCorrBtn));
    shown.termEnabled = Enabled(GetDlgItem(checker, ids::kTermEarlier));
    RECT frame{};
    GetWindowRect(checker, &frame);
    shown.width = frame.right - frame.left;
    shown.height = frame.bottom - frame.top;
    shown.dpi = static_cast<int>(GetDpiForWindow(checker));
    shown.owner = GetWindow(checker, GW_OWNER);
    shown.ownerEnabled = shown.owner && IsWindowEnabled(shown.owner);
    LOGFONTW font{};
    auto handle = reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(checker, ids::kRichEdit1), WM_GETFONT, 0, 0));
    if (handle && GetObjectW(handle, sizeof font, &font)) {
        shown.logFace = FromWide(font.lfFaceName);
        shown.logWeight = font.lfWeight;
    }
    return shown;
}

// The program's own window, active, for Tolvane's windows to stand over.
class ProgramWindow {
public:
    ProgramWindow() {
        handle_ = CreateWindowExW(0, L"STATIC", L"Quorvel test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 640,
                                  480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(handle_);
        SetActiveWindow(handle_);
        PumpMessages();
    }
    ~ProgramWindow() { DestroyWindow(handle_); }
    HWND Handle() const { return handle_; }

private:
    HWND handle_ = nullptr;
};

std::uint32_t LengthField(const std::vector<unsigned char>& model) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | model[kLengthField + i];
    return value;
}

// A sample model, as it ships or with a length field that claims 20 bytes
// more than its code has.
struct Model {
    std::string path;
    std::vector<unsigned char> original;  // the sound sample
    std::vector<unsigned char> written;   // what the test put on disk
};

Model SampleModel(const std::string& test, int extraLength) {
    Model model;
    model.path = ScratchFolder(test) + "cub_aafconv98.mdl";
    model.original = ReadBytes(SamplesFolder() + "\\cub_aafconv98.mdl");
    model.written = model.original;
    if (model.written.size() > kLengthField + 4) {
        const std::uint32_t length = LengthField(model.written) + static_cast<std::uint32_t>(extraLength);
        for (int i = 0; i < 4; ++i) model.written[kLengthField + i] = static_cast<unsigned char>(length >> (8 * i));
    }
    WriteFileAtomically(model.path, std::string(model.written.begin(), model.written.end()));
    return model;
}

bool CheckMdl(const std::string& path) { return LibraryTolvane().CheckMdl(TolvanePath(), path); }

class CheckerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (SamplesFolder().empty()) GTEST_SKIP() << "QUORVEL_SAMPLES names no sample folder";
    }
};

TEST_F(CheckerWindow, ShowsTheLogModalOverTheProgramAndRepairsTheLength) {
    const Model model = SampleModel("checker_repair", 20);
    ASSERT_GT(model.original.size(), kLengthField + 4);
    ProgramWindow program;
    Shown shown;
    bool shot = false;
    Answers answers;
    answers.MessageBox(IDOK);
    OnChecker act([&](HWND checker) {
        shown = Read(checker);
        shot = SaveScreenshot(checker, "checker_window");
        Click(GetDlgItem(checker, ids::kCorrBtn));
    });
    EXPECT_TRUE(CheckMdl(model.path));  // closed with OK after the repair
    ASSERT_TRUE(act.Acted());

    EXPECT_EQ(shown.edit1, model.path);
    EXPECT_NE(shown.log.find("File is in aafConv98 format with BGL starting at   1204"), std::string::npos) << shown.log;
    EXPECT_NE(shown.log.find("Should continue another 20 bytes"), std::string::npos) << shown.log;
    EXPECT_TRUE(shown.corrEnabled);
    EXPECT_FALSE(shown.termEnabled);
    EXPECT_EQ(shown.exitCaption, "Abort");
    // 489 x 296 at 96 dpi, scaled to the window's DPI.
    EXPECT_EQ(shown.width, MulDiv(489, shown.dpi, 96));
    EXPECT_EQ(shown.height, MulDiv(296, shown.dpi, 96));
    EXPECT_EQ(shown.logFace, "Arial");
    EXPECT_GE(shown.logWeight, FW_BOLD);
    // Modal over the program's window: disabled while it stood, given back after.
    EXPECT_EQ(shown.owner, program.Handle());
    EXPECT_FALSE(shown.ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(program.Handle()));
    EXPECT_TRUE(shot);

    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].caption, "Quorvel");
    EXPECT_EQ(answers.Boxes()[0].text, "Length Data Successfully Changed. Click button to continue");
    EXPECT_EQ(ReadBytes(model.path), model.original);
}

TEST_F(CheckerWindow, TheFirstTerminatorRepairEndsTheBlockBeforeIt) {
    Model model = SampleModel("checker_terminator", 0);
    ASSERT_GT(model.written.size(), kCodeStart + 4);
    // An end word right after the block's first instruction (the two-byte
    // marker): an invalid terminator two bytes into the block.
    model.written[kCodeStart + 2] = model.written[kCodeStart + 3] = 0;
    ASSERT_TRUE(WriteFileAtomically(model.path, std::string(model.written.begin(), model.written.end())));
    ProgramWindow program;
    bool termEnabled = false, shot = false;
    std::string log;
    Answers answers;
    answers.MessageBox(IDOK);
    OnChecker act([&](HWND checker) {
        termEnabled = Enabled(GetDlgItem(checker, ids::kTermEarlier));
        log = Text(GetDlgItem(checker, ids::kRichEdit1));
        shot = SaveScreenshot(checker, "checker_window_terminator");
        Click(GetDlgItem(checker, ids::kTermEarlier));
    });
    EXPECT_TRUE(CheckMdl(model.path));
    ASSERT_TRUE(act.Acted());
    EXPECT_TRUE(termEnabled);
    EXPECT_NE(log.find("*** Invalid Terminal code ***"), std::string::npos) << log;
    EXPECT_TRUE(shot);
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, "Length Data Successfully Changed. Click button to continue");
    // Only the length field changed: it now ends the block before the terminator.
    auto expected = model.written;
    expected[kLengthField] = 2;
    expected[kLengthField + 1] = expected[kLengthField + 2] = expected[kLengthField + 3] = 0;
    EXPECT_EQ(ReadBytes(model.path), expected);
}

// The ways out of the window that repair nothing, and what the caller hears.
struct WayOut {
    const char* name;
    int extraLength;          // 0: the sound sample
    const char* exitCaption;  // the exit button as shown
    std::function<void(HWND)> close;
    bool result;
};

TEST_F(CheckerWindow, ClosedWithoutARepairOnlyTheOkButtonGivesTrue) {
    auto press = [](int id) { return [id](HWND checker) { Click(GetDlgItem(checker, id)); }; };
    // A key as the keyboard gives it, to the path's box, where the focus is.
    auto key = [](WPARAM vk) {
        return [vk](HWND checker) {
            HWND edit = GetDlgItem(checker, ids::kEdit1);
            EXPECT_EQ(GetFocus(), edit);
            PostMessageW(edit, WM_KEYDOWN, vk, 0);
            PostMessageW(edit, WM_KEYUP, vk, 0xC0000000);
        };
    };
    auto closeBox = [](HWND checker) { PostMessageW(checker, WM_CLOSE, 0, 0); };
    const WayOut ways[] = {
        {"ok_on_a_sound_model", 0, "OK", press(ids::kBtnExit), true},
        {"return_on_a_sound_model", 0, "OK", key(VK_RETURN), true},
        {"escape_on_a_sound_model", 0, "OK", key(VK_ESCAPE), false},
        {"close_box_on_a_sound_model", 0, "OK", closeBox, false},
        {"abort", 20, "Abort", press(ids::kBtnExit), false},
        {"escape", 20, "Abort", key(VK_ESCAPE), false},
        {"return_with_abort_then_close_box", 20, "Abort",
         [&](HWND checker) {
             // Return presses no Abort button: the window stays until closed.
             key(VK_RETURN)(checker);
             PumpMessages();
             EXPECT_TRUE(IsWindowVisible(checker));
             closeBox(checker);
         },
         false},
    };
    ProgramWindow program;
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        const Model model = SampleModel(std::string("checker_") + way.name, way.extraLength);
        SetActiveWindow(program.Handle());
        std::string exitCaption;
        Answers answers;
        OnChecker act([&](HWND checker) {
            exitCaption = Text(GetDlgItem(checker, ids::kBtnExit));
            way.close(checker);
        });
        EXPECT_EQ(CheckMdl(model.path), way.result);
        EXPECT_TRUE(act.Acted());
        EXPECT_EQ(exitCaption, way.exitCaption);
        EXPECT_TRUE(answers.Boxes().empty());
        EXPECT_EQ(ReadBytes(model.path), model.written);
        EXPECT_TRUE(IsWindowEnabled(program.Handle()));
    }
}

TEST_F(CheckerWindow, NoWindowForAModelThatIsNotThere) {
    ProgramWindow program;
    OnChecker act([](HWND checker) { SendMessageW(checker, WM_CLOSE, 0, 0); });
    EXPECT_FALSE(CheckMdl(ScratchFolder("checker_missing") + "missing.mdl"));
    EXPECT_FALSE(act.Acted());
}

TEST(TooManyCallsBox, IsTheSystemsErrorBoxOverTheProgramAndTheAssemblyGoesOn) {
    // 4,094 labels in order, then one out of order: the label table warns.
    std::string source;
    for (int i = 1; i <= 4094; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, ":L%06X\r\n", 2 * i);
        source += line;
    }
    source += ":L000003\r\n";
    const std::string folder = ScratchFolder("too_many_calls");
    const std::string path = folder + "labels.scx";
    ASSERT_TRUE(WriteFileAtomically(path, source));

    ProgramWindow program;
    // The box is looked at, pictured and answered from a timer while the
    // assembly waits for it.
    struct Seen {
        std::string caption, text;
        HWND owner = nullptr;
        bool ownerEnabled = true, shot = false;
    };
    static Seen* seen = nullptr;
    Seen here;
    seen = &here;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        HWND box = FindMessageBox();
        if (!seen || !box || !seen->text.empty()) return;
        seen->caption = Text(box);
        seen->text = Text(GetDlgItem(box, 0xFFFF));
        seen->owner = GetWindow(box, GW_OWNER);
        seen->ownerEnabled = IsWindowEnabled(seen->owner);
        seen->shot = SaveScreenshot(box, "too_many_calls");
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    const auto result = LibraryTolvane().WriteBgl1(TolvanePath(), path);
    KillTimer(nullptr, timer);
    seen = nullptr;

    EXPECT_EQ(result, TolvaneBinding::Call::True);  // a warning: nothing is rejected
    EXPECT_EQ(here.text, "Too Many Calls/Jumps");
    EXPECT_EQ(here.caption, "Quorvel");
    EXPECT_EQ(here.owner, program.Handle());
    EXPECT_FALSE(here.ownerEnabled);
    EXPECT_TRUE(here.shot);
    EXPECT_TRUE(IsWindowEnabled(program.Handle()));
    EXPECT_TRUE(ReadBytes(folder + "AsmErr.log").size() > 0);
}

}  // namespace
}  // namespace quorvel::win32::test
