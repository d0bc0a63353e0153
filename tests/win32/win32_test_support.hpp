// Driving the Windows views in-process, as a person would: find a window
// and its controls by the shell's names, click and type by message, read
// back what the controls show, answer the modal windows and message boxes
// that a command opens (from a timer, since the command waits for them),
// and save a window's picture as PNG.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "win32/win_window.hpp"

namespace quorvel::win32::test {

// A window of the program named so (a shell window's class name), shown or
// not; null when there is none.
Window* FindWindowNamed(const std::string& name);
// A control of that window by its field's name; null when there is none.
HWND FindControl(const std::string& windowName, const std::string& field);

// What a control shows, in the shell's text.
std::string Text(HWND control);
bool Shown(HWND control);
bool Enabled(HWND control);
// The label of a control: a button's click, by message to its window. False
// (and nothing happens) when the control is hidden or disabled, as for a
// person.
bool Click(HWND control);
// Types a text into an edit control (its change reaches the field).
void Type(HWND control, const std::string& text);
// Picks an item of a list box or a combo box as a person's click does.
void Pick(HWND control, int index);

// A message box as it was answered.
struct SeenBox {
    std::string caption;
    std::string text;
};

// Steps run in order from a timer while the program waits in a modal
// window: each waits for its window to appear, then acts on it.
class Answers {
public:
    Answers();
    ~Answers();
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;

    // The next message box is answered with `button` (IDOK, IDYES, ...).
    Answers& MessageBox(int button);
    // The next open or save dialog is given `path` (a Windows path in the
    // ANSI code page) and confirmed; an empty path cancels it.
    Answers& FileDialog(const std::string& path);
    // The next time the program's window `name` is shown, `act` runs on it.
    Answers& Window(const std::string& name, std::function<void(quorvel::win32::Window&)> act);

    // Notes something seen outside the steps (a stand-in view).
    void Note(const std::string& seen) { seen_.push_back(seen); }
    // Answers every message box left over with `button` once the steps are
    // done (0: leaves them to the test).
    int otherBoxes = 0;
    // What was seen, in order: "box:TEXT", "file:TITLE", "window:NAME".
    const std::vector<std::string>& Seen() const { return seen_; }
    const std::vector<SeenBox>& Boxes() const { return boxes_; }
    bool Done() const { return steps_.empty(); }

private:
    struct Step {
        std::function<bool()> tryNow;  // true once it acted
    };
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void RunStep();

    std::vector<Step> steps_;
    std::vector<std::string> seen_;
    std::vector<SeenBox> boxes_;
    UINT_PTR timer_ = 0;
    bool busy_ = false;
};

// The visible message box or common dialog of this thread, or null.
HWND FindMessageBox();
HWND FindFileDialog();

// Saves the window's picture as <program folder>/screenshots/<name>.png;
// false when it could not.
bool SaveScreenshot(HWND window, const std::string& name);
// An RGB image as PNG bytes (stored deflate blocks, no compression).
std::vector<unsigned char> EncodePng(int width, int height, const std::vector<unsigned char>& rgb);

// Where the tests find the bundled samples and the native build's results
// (set by scripts/wine_tests.sh), as Windows paths; empty when not set.
std::string SamplesFolder();
std::string NativeCycleFolder();
// A fresh folder for one test's files, under the system's temporary folder.
std::string ScratchFolder(const std::string& name);
std::vector<unsigned char> ReadBytes(const std::string& path);

}  // namespace quorvel::win32::test
