#include "library/win32/travik_dialog.hpp"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <exception>
#include <string>

#include "common/platform.hpp"
#include "library/win32/travik_dialog_ids.hpp"

namespace quorvel::win32 {

namespace {

using travik::ExitButtonKind;
using travik::ModalResult;
using travik::TTravikForm;
namespace ids = travik_ids;

#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

// The functions of later systems are looked up, so that the library still
// loads where they are missing.
template <typename Fn>
Fn User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC proc = user32 ? GetProcAddress(user32, name) : nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// The DPI a window is drawn at: its monitor's in a per-monitor aware
// program, the system's otherwise (the system then scales the window).
int DpiOf(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (window && getDpiForWindow) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

HFONT MakeFont(const wchar_t* face, int points, bool bold, int dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(points, dpi, 72);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, face, LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

// The face the system uses for its message boxes and dialogs.
std::wstring MessageFace() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) && metrics.lfMessageFont.lfFaceName[0])
        return metrics.lfMessageFont.lfFaceName;
    return L"MS Shell Dlg 2";
}

void SetTextIfChanged(HWND control, const std::wstring& text) {
    const int length = GetWindowTextLengthW(control);
    std::wstring shown(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(control, shown.data(), length + 1);
    shown.resize(static_cast<std::size_t>(length));
    if (shown != text) SetWindowTextW(control, text.c_str());
}

struct Fonts {
    HFONT normal = nullptr;
    HFONT bold = nullptr;
    HFONT log = nullptr;

    void Make(int dpi) {
        Free();
        const std::wstring face = MessageFace();
        normal = MakeFont(face.c_str(), 8, false, dpi);
        bold = MakeFont(face.c_str(), 8, true, dpi);
        log = MakeFont(L"Arial", 9, true, dpi);
    }
    void Free() {
        for (HFONT* font : {&normal, &bold, &log}) {
            if (*font) DeleteObject(*font);
            *font = nullptr;
        }
    }
};

struct TravikDialog {
    explicit TravikDialog(TTravikForm& f) : form(f) {}

    TTravikForm& form;
    HWND window = nullptr;
    int dpi = 96;
    Fonts fonts;
    bool started = false;  // the window was made and the form shown in it
    bool ended = false;
    std::exception_ptr failure;  // a handler's exception, passed on once the window is gone

    HWND Item(int id) const { return GetDlgItem(window, id); }
    int Scale(int pixels) const { return MulDiv(pixels, dpi, 96); }
};

void Place(HWND control, int x, int y, int w, int h) {
    SetWindowPos(control, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The width a repair button needs for its bold caption, with room around.
int ButtonWidthFor(const TravikDialog& d, const std::string& caption) {
    const std::wstring text = WideFromAnsi(caption);
    SIZE extent{};
    HDC dc = GetDC(d.window);
    if (!dc) return 0;
    HGDIOBJ old = SelectObject(dc, d.fonts.bold);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(d.window, dc);
    // Room for the frame, and for a disabled caption drawn a little wider.
    return extent.cx + extent.cx / 16 + d.Scale(28);
}

// The log above, the two repairs side by side below it, the exit button in
// the corner; places in 96-dpi pixels of the client area.
void Layout(TravikDialog& d) {
    RECT client{};
    GetClientRect(d.window, &client);
    const int width = client.right, height = client.bottom;
    const int margin = d.Scale(8), gap = d.Scale(6), editHeight = d.Scale(22), buttonHeight = d.Scale(28);
    Place(d.Item(ids::kEdit1), margin, margin, width - 2 * margin, editHeight);
    const int exitTop = height - margin - buttonHeight;
    const int repairTop = exitTop - gap - buttonHeight;
    const int logTop = margin + editHeight + gap;
    Place(d.Item(ids::kRichEdit1), margin, logTop, width - 2 * margin, repairTop - gap - logTop);
    // Each repair button as wide as its bold caption needs, shared out
    // fairly when the two do not fit side by side.
    const int room = width - 2 * margin - gap;
    int corrWidth = ButtonWidthFor(d, d.form.CorrBtn.caption);
    int termWidth = ButtonWidthFor(d, d.form.TermEarlier.caption);
    if (corrWidth + termWidth > room) {
        corrWidth = MulDiv(corrWidth, room, corrWidth + termWidth);
        termWidth = room - corrWidth;
    }
    corrWidth = std::max(corrWidth, room / 3);
    termWidth = std::max(termWidth, room / 3);
    Place(d.Item(ids::kCorrBtn), margin, repairTop, corrWidth, buttonHeight);
    Place(d.Item(ids::kTermEarlier), width - margin - termWidth, repairTop, termWidth, buttonHeight);
    const int exitWidth = d.Scale(96);
    Place(d.Item(ids::kBtnExit), width - margin - exitWidth, exitTop, exitWidth, buttonHeight);
}

void ApplyFonts(TravikDialog& d) {
    d.fonts.Make(d.dpi);
    auto set = [&](int id, HFONT font) { SendMessageW(d.Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); };
    set(ids::kEdit1, d.fonts.normal);
    set(ids::kRichEdit1, d.fonts.log);
    set(ids::kCorrBtn, d.fonts.bold);
    set(ids::kTermEarlier, d.fonts.bold);
    set(ids::kBtnExit, d.fonts.normal);
}

// The window's outer size at its DPI, centred over its owner (or its
// monitor) and kept on that monitor's work area.
void SizeAndCentre(TravikDialog& d) {
    const int width = d.Scale(travik::kTravikWidth), height = d.Scale(travik::kTravikHeight);
    HWND owner = GetWindow(d.window, GW_OWNER);
    HMONITOR monitor = MonitorFromWindow(owner ? owner : d.window, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    RECT around = info.rcWork;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &around);
    int x = (around.left + around.right - width) / 2;
    int y = (around.top + around.bottom - height) / 2;
    x = std::max<int>(info.rcWork.left, std::min<int>(x, info.rcWork.right - width));
    y = std::max<int>(info.rcWork.top, std::min<int>(y, info.rcWork.bottom - height));
    SetWindowPos(d.window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MakeControls(TravikDialog& d) {
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(d.window, GWLP_HINSTANCE));
    auto make = [&](const wchar_t* cls, const std::wstring& text, DWORD style, DWORD exStyle, int id) {
        CreateWindowExW(exStyle, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, d.window,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    };
    make(L"EDIT", L"", ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, ids::kEdit1);
    // The log's long lines wrap: with a vertical scroll bar only, none of
    // a line may lie out of sight.
    make(L"EDIT", L"", ES_READONLY | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE,
         ids::kRichEdit1);
    // The log window holds the log in full, however long.
    SendMessageW(d.Item(ids::kRichEdit1), EM_SETLIMITTEXT, 0, 0);
    make(L"BUTTON", WideFromAnsi(d.form.CorrBtn.caption), BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0, ids::kCorrBtn);
    make(L"BUTTON", WideFromAnsi(d.form.TermEarlier.caption), BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 0,
         ids::kTermEarlier);
    make(L"BUTTON", L"Abort", BS_PUSHBUTTON | WS_TABSTOP, 0, ids::kBtnExit);
}

// Copies the form's fields into the controls; ends the window once the form
// has its result.
void Refresh(TravikDialog& d) {
    const TTravikForm& form = d.form;
    SetTextIfChanged(d.window, WideFromAnsi(form.Caption));
    SetTextIfChanged(d.Item(ids::kEdit1), WideFromAnsi(form.Edit1.text));
    SetTextIfChanged(d.Item(ids::kRichEdit1), WideFromAnsi(form.RichEdit1.text));
    EnableWindow(d.Item(ids::kCorrBtn), form.CorrBtn.enabled);
    EnableWindow(d.Item(ids::kTermEarlier), form.TermEarlier.enabled);
    const bool ok = form.btnExit.kind == ExitButtonKind::Ok;
    SetTextIfChanged(d.Item(ids::kBtnExit), ok ? L"OK" : L"Abort");
    // An OK button is the window's default (Return presses it); an Abort
    // button is not.
    SendMessageW(d.Item(ids::kBtnExit), BM_SETSTYLE, ok ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    if (ok) SendMessageW(d.window, DM_SETDEFID, ids::kBtnExit, 0);
    // Keyboard focus never stays on a button that was just disabled.
    HWND focus = GetFocus();
    if (!focus || !IsWindowEnabled(focus))
        SendMessageW(d.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.Item(ids::kBtnExit)), TRUE);
    if (form.Closed() && !d.ended) {
        d.ended = true;
        EndDialog(d.window, form.modalResult == ModalResult::Ok ? IDOK
                            : form.modalResult == ModalResult::Abort ? IDABORT
                                                                     : IDCANCEL);
    }
}

// Runs one of the form's handlers; an exception must not unwind through
// the system's code that called the window, so it ends the window and is
// passed on after it.
template <typename Handler>
void Run(TravikDialog& d, Handler handler) {
    if (d.ended) return;
    try {
        handler(d.form);
    } catch (...) {
        if (!d.failure) d.failure = std::current_exception();
        d.form.CloseOtherwise();
    }
    Refresh(d);
}

void Start(TravikDialog& d) {
    d.dpi = DpiOf(d.window);
    MakeControls(d);
    ApplyFonts(d);
    SizeAndCentre(d);
    Layout(d);
    d.started = true;
    d.form.repaint = [&d] {
        Refresh(d);
        RedrawWindow(d.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    // The check runs as the window appears; its own messages stand over the
    // caller's window, as the window itself is not yet shown.
    Run(d, [](TTravikForm& form) { form.FormShow(); });
    // The path first in the tab order has the focus: Return there presses
    // the default button, which only an OK button is.
    SendMessageW(d.window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(d.Item(ids::kEdit1)), TRUE);
}

INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<TravikDialog*>(lParam);
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        d->window = window;
        Start(*d);
        return FALSE;  // Start has set the focus
    }
    auto* d = reinterpret_cast<TravikDialog*>(GetWindowLongPtrW(window, DWLP_USER));
    if (!d) return FALSE;
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) return FALSE;
            switch (LOWORD(wParam)) {
                case ids::kCorrBtn: Run(*d, [](TTravikForm& form) { form.CorrBtnClick(); }); return TRUE;
                case ids::kTermEarlier: Run(*d, [](TTravikForm& form) { form.TermEarlierClick(); }); return TRUE;
                case ids::kBtnExit: Run(*d, [](TTravikForm& form) { form.btnExitClick(); }); return TRUE;
                case IDOK:  // Return with no default button: nothing to press
                    return TRUE;
                case IDCANCEL:  // Escape
                    Run(*d, [](TTravikForm& form) { form.CloseOtherwise(); });
                    return TRUE;
                default: return FALSE;
            }
        case WM_CLOSE:
            Run(*d, [](TTravikForm& form) { form.CloseOtherwise(); });
            return TRUE;
        case WM_DPICHANGED: {
            d->dpi = LOWORD(wParam);
            ApplyFonts(*d);
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            Layout(*d);
            return TRUE;
        }
        default: return FALSE;
    }
}

HINSTANCE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&DialogProc), &module);
    return module;
}

// An empty dialog: no menu, the system's dialog class, no title (the form
// gives it), no controls (made at their pixel places when it starts).
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE head;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

}  // namespace

void NativeTravikPresenter::ShowModal(TTravikForm& form) {
    EmptyDialogTemplate dialog{};
    dialog.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    TravikDialog d(form);
    // Modal over the window the caller has active: the system disables it
    // while this window is up and gives it back its activation after.
    DialogBoxIndirectParamW(ThisModule(), &dialog.head, GetActiveWindow(), DialogProc, reinterpret_cast<LPARAM>(&d));
    form.repaint = nullptr;
    d.fonts.Free();
    if (d.failure) std::rethrow_exception(d.failure);
    if (!d.started) {
        travik::StandardErrorPresenter().ShowModal(form);
        return;
    }
    form.CloseOtherwise();
}

}  // namespace quorvel::win32
