// The controls of the windows as plain records. A window of the shell holds
// one field per control; a front draws each field as a widget, writes what
// the user types or picks back into it, calls the window's handler for a
// click, and then redraws every field.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvel {

// The result a modal window closes with; the numbers are the ones callers
// test (OK 1, Cancel 2, Abort 3, Yes 6, No 7).
enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Yes = 6, No = 7 };

// A colour as a window sets it: the system's own for the control (window
// text for a label, the face colour for a form), or an RGB value.
struct TColour {
    bool system = true;
    std::uint32_t rgb = 0;  // 0xRRGGBB when not system

    static constexpr TColour System() { return TColour{}; }
    static constexpr TColour Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return TColour{false, (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b};
    }
    friend constexpr bool operator==(const TColour&, const TColour&) = default;
};

inline constexpr TColour clWindowText = TColour::System();
inline constexpr TColour clRed = TColour::Rgb(255, 0, 0);
inline constexpr TColour clAqua = TColour::Rgb(0, 255, 255);

struct TControl {
    bool visible = true;
    bool enabled = true;
    std::string hint;
    int left = 0, top = 0, width = 0, height = 0;
};

struct TLabel : TControl {
    std::string caption;
    TColour colour;
    bool bold = false;
    int fontHeight = 0;  // pixels; 0: the window's font
    bool wordWrap = false;
    bool rightAligned = false;
};

struct TButton : TControl {
    std::string caption;
    bool isDefault = false;  // Enter presses it
    bool isCancel = false;   // Escape presses it
};

struct TEdit : TControl {
    std::string text;
    bool readOnly = false;
};

struct TMemo : TControl {
    std::vector<std::string> lines;
    bool readOnly = false;
};

struct TListBox : TControl {
    std::vector<std::string> items;
    bool sorted = false;
    int itemIndex = -1;
};

struct TComboBox : TControl {
    std::vector<std::string> items;
    int itemIndex = -1;
};

struct TRadioButton : TControl {
    std::string caption;
    bool checked = false;
};

struct TRadioGroup : TControl {
    std::string caption;
    std::vector<std::string> items;
    int itemIndex = -1;
    int helpContext = 0;
};

// A group box or panel: a frame with an optional caption around controls.
struct TPanel : TControl {
    std::string caption;
};

struct TSpinEdit : TControl {
    std::int64_t value = 0;
};

struct TImage : TControl {};

struct TMenuItem {
    std::string caption;
    std::string hint;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool radioItem = false;
    int groupIndex = 0;
};

struct TStatusPanel {
    int width = 0;
    std::string text;
};

struct TPageControl : TControl {
    std::vector<std::string> tabs;
    int activePageIndex = 0;
    int tabHeight = 0;
};

// A timer as a window sets it; the window's tick handler runs every
// `interval` milliseconds while it is enabled.
struct TTimer {
    int interval = 1000;
    bool enabled = false;
};

// What every window has: its frame, where it stands, and the result it
// closed with. A modal window is shown by its caller through the shell's UI
// port (shell_ui.hpp), which calls FormShow once and then the handlers.
struct TFormBase {
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    int clientWidth = 0, clientHeight = 0;
    ModalResult modalResult = ModalResult::None;

    bool Closed() const { return modalResult != ModalResult::None; }
};

}  // namespace quorvel
