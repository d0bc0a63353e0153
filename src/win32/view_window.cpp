/*
 * Holds the Win32 helpers shared by the form windows: per-control subclass hooks, Return-key
 * capture, colour conversion, and ViewWindow, which adds a background brush, label styles,
 * tooltips and extra message handlers over FormWindow.
 */
#include "win32/view_window.hpp"

#include <commctrl.h>

#include <memory>

#include "win32/win_text.hpp"

namespace quorvel::win32 {

namespace {

LRESULT CALLBACK HookProc(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* hook = reinterpret_cast<ControlHook*>(data);
    // The hook is deleted when its control is destroyed, so HookControl hands ownership to the
    // window.
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(control, HookProc, 1);
        delete hook;
        return DefSubclassProc(control, msg, wParam, lParam);
    }
    LRESULT result = 0;
    if ((*hook)(control, msg, wParam, lParam, result)) return result;
    return DefSubclassProc(control, msg, wParam, lParam);
}

}  // namespace

void HookControl(HWND control, ControlHook hook) {
    auto* owned = new ControlHook(std::move(hook));
    // If subclassing fails, nothing else holds the hook, so it is freed here.
    if (!SetWindowSubclass(control, HookProc, 1, reinterpret_cast<DWORD_PTR>(owned))) delete owned;
}

bool TakeReturnKey(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, const std::function<void()>& onReturn) {
    switch (msg) {
        // Asking for all keys on a Return keydown stops the dialog manager from treating Return as
        // a press of the default button.
        case WM_GETDLGCODE:
            if (lParam && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
                reinterpret_cast<const MSG*>(lParam)->wParam == VK_RETURN) {
                result = DLGC_WANTALLKEYS;
                return true;
            }
            return false;
        case WM_KEYDOWN:
            if (wParam != VK_RETURN) return false;
            onReturn();
            result = 0;
            return true;
        // The Return character is consumed, so the control never receives it after onReturn has
        // run.
        case WM_CHAR:
            return wParam == L'\r';
        default:
            return false;
    }
}

COLORREF ColourRef(const TColour& colour, int systemColour) {
    if (colour.system) return GetSysColor(systemColour);
    // The colour is packed as 0xRRGGBB; for example, 0x336699 gives RGB(0x33, 0x66, 0x99).
    return RGB((colour.rgb >> 16) & 0xff, (colour.rgb >> 8) & 0xff, colour.rgb & 0xff);
}

ViewWindow::ViewWindow(TFormBase& form, const char* name, Frame frame, std::function<void()> closeOtherwise)
    : FormWindow(form, name, frame, std::move(closeOtherwise)), form_(form) {}

ViewWindow::~ViewWindow() {
    if (tips_) DestroyWindow(tips_);
    if (background_) DeleteObject(background_);
}

void ViewWindow::SetBackground(const TColour& colour) {
    // The old brush is freed before the replacement is made; the repaint with erase then fills the
    // window through WM_ERASEBKGND.
    if (background_) DeleteObject(background_);
    backgroundColour_ = ColourRef(colour, COLOR_BTNFACE);
    background_ = CreateSolidBrush(backgroundColour_);
    InvalidateRect(Handle(), nullptr, TRUE);
}

void ViewWindow::KeepLabelStyle(HWND label, DWORD style) {
    bind.Also([label, style] {
        const auto now = static_cast<DWORD>(GetWindowLongPtrW(label, GWL_STYLE));
        // Only the static-control type bits are replaced, and the other style bits are kept. The
        // early return skips the repaint when nothing changed.
        const DWORD wanted = (now & ~static_cast<DWORD>(SS_TYPEMASK)) | style;
        if (now == wanted) return;
        SetWindowLongPtrW(label, GWL_STYLE, static_cast<LONG_PTR>(wanted));
        InvalidateRect(label, nullptr, TRUE);
    });
}

void ViewWindow::ShowHints() {
    if (!tips_) {
        // The tooltip window is created once and reused; later calls only add tools.
        tips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        // The width is scaled with the window's DPI so that long hints wrap instead of running off
        // the screen.
        SendMessageW(tips_, TTM_SETMAXTIPWIDTH, 0, bind.Scale(400));
    }
    AddHintTools(tips_, Handle(), bind);
}

LRESULT ViewWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    // Handlers are tried in the order they were added, and the first one that claims a message
    // ends processing.
    for (auto& handler : handlers_) {
        LRESULT result = 0;
        if (handler(msg, wParam, lParam, result)) return result;
    }
    switch (msg) {
        case WM_ERASEBKGND:
            // Without a background brush, these messages fall through to FormWindow.
            if (!background_) break;
            {
                RECT r;
                GetClientRect(Handle(), &r);
                FillRect(reinterpret_cast<HDC>(wParam), &r, background_);
            }
            // Returning 1 tells Windows that the background has been erased.
            return 1;
        case WM_CTLCOLORSTATIC:
            if (!background_) break;
            {
                auto dc = reinterpret_cast<HDC>(wParam);
                bind.LabelColour(dc, reinterpret_cast<HWND>(lParam));  // the label's own text colour
                SetBkColor(dc, backgroundColour_);
                return reinterpret_cast<LRESULT>(background_);
            }
        case WM_WINDOWPOSCHANGED: {
            // Where the user moved the window is where the form stands.
            const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            // Moves made before the window is visible, such as the initial placement, do not
            // overwrite the form's position.
            if (!(pos->flags & SWP_NOMOVE) && IsWindowVisible(Handle())) {
                form_.left = pos->x;
                form_.top = pos->y;
            }
            break;
        }
        default:
            break;
    }
    return FormWindow::OnMessage(msg, wParam, lParam);
}

}  // namespace quorvel::win32
