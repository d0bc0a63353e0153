// uPreview's window, the "Preview", in the Windows API: the model's faces
// painted with GDI in the order the form gives, turned and zoomed with the
// mouse, one track bar per variable the model reads, the label of the
// clicked face's instruction, Reset View and Close (also Escape).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "shell/uPreview.hpp"

namespace quorvel::win32 {

class PreviewView {
public:
    // A window of its own beside `owner`; shown while the form is visible.
    PreviewView(TPreviewForm& form, HWND owner);
    ~PreviewView();
    PreviewView(const PreviewView&) = delete;
    PreviewView& operator=(const PreviewView&) = delete;

    // Copies the form into the window: caption, track bars, labels,
    // visibility; the drawing area is painted again.
    void Refresh();

    HWND Window() const { return window_; }
    HWND Canvas() const { return canvas_; }
    // A child by the form's name ("btnReset", "lblInstruction",
    // "tbVariable0", ...), or null.
    HWND Find(const std::string& name) const;

private:
    static LRESULT CALLBACK FrameProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK CanvasProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnFrame(UINT, WPARAM, LPARAM);
    LRESULT OnCanvas(UINT, WPARAM, LPARAM);
    void Layout();
    void BuildTrackBars();
    void Paint(HDC dc, const RECT& area) const;
    int Scaled(int pixels) const;
    void CloseWindow();

    TPreviewForm& form_;
    HWND window_ = nullptr;
    HWND canvas_ = nullptr;
    HWND heading_ = nullptr, instructionHeading_ = nullptr, lblInstruction_ = nullptr, lblStatus_ = nullptr;
    HWND btnReset_ = nullptr, btnClose_ = nullptr;
    std::vector<HWND> trackBars_, trackLabels_;
    std::vector<std::string> shownVariables_;
    HFONT font_ = nullptr, boldFont_ = nullptr;
    bool refreshing_ = false;
};

}  // namespace quorvel::win32
