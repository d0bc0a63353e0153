// uPreview's window, the "Preview", in the Windows API: the model's faces
// painted with GDI in the order the form gives, turned and zoomed with the
// mouse, one track bar per variable the model reads, the label of the
// clicked face's instruction, Reset View and Close (also Escape). Beside
// the model's code it shows an assembly's new code: the two side by side in
// one drawing area, the changed faces in the colours of the legend and the
// faces' former places outlined over the new code.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/uPreview.hpp"
#include "win32/win_window.hpp"

namespace quorvel::win32 {

class PreviewView : public Window {
public:
    // A window of its own beside `owner`; shown while the form is visible.
    PreviewView(TPreviewForm& form, HWND owner);
    ~PreviewView() override;

    // Copies the form into the window: caption, track bars, labels,
    // visibility; the drawing area is painted again.
    void Refresh();

    // The drawing area; the other controls by their names in `bind`
    // ("btnReset", "btnClose", "lblInstruction", "lblStatus", and
    // "tbVariableN" with its label "lblVariableN").
    HWND Canvas() const { return canvas_; }

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnClose() override;
    void OnDpiChanged() override { Layout(); }

private:
    static LRESULT CALLBACK CanvasProc(HWND, UINT, WPARAM, LPARAM);
    LRESULT OnCanvas(UINT, WPARAM, LPARAM);
    HWND Child(const wchar_t* cls, const wchar_t* text, DWORD style, int id, const std::string& name);
    void Layout();
    void BuildTrackBars();
    void Paint(HDC dc, const RECT& area) const;
    void PaintLegend(const DRAWITEMSTRUCT& item) const;

    TPreviewForm& form_;
    HWND canvas_ = nullptr;
    HWND heading_ = nullptr, instructionHeading_ = nullptr, lblInstruction_ = nullptr, lblStatus_ = nullptr;
    HWND lblChanges_ = nullptr, legend_ = nullptr;  // while comparing
    HWND btnReset_ = nullptr, btnClose_ = nullptr;
    std::vector<HWND> trackBars_, trackLabels_;
    std::vector<std::string> shownVariables_;
    HFONT boldFont_ = nullptr;     // the clicked face's label
    HFONT changesFont_ = nullptr;  // a comparison's count
    bool refreshing_ = false;
    bool shownComparing_ = false;
};

// The Preview beside its owner as the form has it: made the first time the
// form is visible, then shown, refreshed or hidden with it; with the owner
// closed (`ownerClosed`), hidden.
void FollowPreview(std::unique_ptr<PreviewView>& view, TPreviewForm& form, HWND owner, bool ownerClosed);

}  // namespace quorvel::win32
