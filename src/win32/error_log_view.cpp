// UScaErr's window: the assembler's log, OK to accept, Abort to reject;
// beside the log, where its errors came from in the listing. The two scroll
// as one, and a double click on a line of either opens the editor there.
// Return presses OK (when the log allows it) and Escape Abort, wherever the
// focus is.
#include "shell/UScaErr.hpp"
#include "win32/modal_views.hpp"
#include "win32/view_window.hpp"

namespace quorvel::win32 {

namespace {

int FirstVisibleLine(HWND text) { return static_cast<int>(SendMessageW(text, EM_GETFIRSTVISIBLELINE, 0, 0)); }

// Scrolls `follower` so that its first visible line is the leader's.
void Follow(HWND leader, HWND follower) {
    const int difference = FirstVisibleLine(leader) - FirstVisibleLine(follower);
    if (difference != 0) SendMessageW(follower, EM_LINESCROLL, 0, difference);
}

// The messages after which a text box may show other lines.
bool Scrolls(UINT msg) {
    switch (msg) {
        case WM_VSCROLL:
        case WM_MOUSEWHEEL:
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_SIZE:
        case WM_SETTEXT:
        case EM_SETSEL:
        case EM_SCROLL:
        case EM_LINESCROLL:
        case EM_SCROLLCARET:
            return true;
        default:
            return false;
    }
}

// The line of a text box under a point of its client area, from 0.
int LineAt(HWND text, LPARAM point) {
    const auto found = static_cast<DWORD>(SendMessageW(text, EM_CHARFROMPOS, 0, point));
    return HIWORD(found);
}

}  // namespace

void ShowErrorLogWindow(TFmScaErr& form) {
    bool following = false;  // outlives the window: its controls still talk while they go
    ViewWindow d(form, "TFmScaErr", FormWindow::Frame::Fixed, [&form] { form.CloseOtherwise(); });
    Bindings& b = d.bind;
    HWND log = b.Memo(d.Handle(), "RichEdit1", form.RichEdit1, {8, 8, 328, 144});
    HWND where = b.Memo(d.Handle(), "memSource", form.memSource, {340, 8, 156, 144});
    b.Button(d.Handle(), "BitBtn1", form.BitBtn1, {78, 160, 88, 30}, [&] { d.Run([&] { form.BitBtn1Click(); }); });
    b.Button(d.Handle(), "BitBtn2", form.BitBtn2, {178, 160, 88, 30}, [&] { d.Run([&] { form.BitBtn2Click(); }); });

    auto hook = [&](HWND other) {
        return [&, other](HWND self, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
            switch (msg) {
                case WM_GETDLGCODE:  // Return and Escape are the window's, not the text's
                    if (lParam) {
                        const auto* key = reinterpret_cast<const MSG*>(lParam);
                        if (key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE)) {
                            result = DLGC_WANTARROWS | DLGC_HASSETSEL;
                            return true;
                        }
                    }
                    return false;
                case WM_LBUTTONDBLCLK: {
                    const int line = LineAt(self, lParam);
                    d.Run([&] { form.RichEdit1DblClick(line); });
                    result = 0;
                    return true;
                }
                default:
                    break;
            }
            if (!Scrolls(msg)) return false;
            result = DefSubclassProc(self, msg, wParam, lParam);
            if (!following) {
                following = true;
                Follow(self, other);
                following = false;
            }
            return true;
        };
    };
    HookControl(log, hook(where));
    HookControl(where, hook(log));
    d.ShowModal([&] { form.FormShow(); });
}

}  // namespace quorvel::win32
