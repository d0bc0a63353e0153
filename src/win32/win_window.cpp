/*
 * Registers one window class for every window of the program and links each Window object to its
 * handle through the window's user data, set at WM_NCCREATE and cleared at WM_NCDESTROY or in the
 * destructor. Proc hands each message to the object's OnMessage, which passes control commands and
 * label colours to its bindings before Windows' defaults. RunModal runs a nested message loop
 * until EndModal or the window's destruction, with the owner disabled meanwhile. FormWindow ties a
 * shell form to that loop: every Refresh shows the form's fields and ends the loop once the form
 * reports itself closed. Every loop here routes messages through Dispatch, which first gives our
 * root windows their dialog keys.
 */
#include "win32/win_window.hpp"

#include <algorithm>

#include "win32/win_text.hpp"

namespace quorvel::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"QuorvelWindow";

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void RegisterWindowClass(WNDPROC proc) {
    // The static is set on the first call only, so the class is registered once per process with
    // the first proc given; a failed registration is not tried again.
    static const ATOM atom = [proc] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = proc;
        wc.hInstance = Instance();
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // System colour brushes are given as the colour index plus one.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        // The program's icon is its first icon resource; a program without
        // one gets Windows' own.
        wc.hIcon = LoadIconW(Instance(), MAKEINTRESOURCEW(1));
        wc.lpszClassName = kWindowClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
}

// The root window of a message's target, when it is one of ours: the
// dialog manager gives it Tab, Return and Escape.
HWND OurRoot(HWND target) {
    if (!target) return nullptr;
    HWND root = GetAncestor(target, GA_ROOT);
    return Window::FromHandle(root) ? root : nullptr;
}

void Dispatch(MSG& msg) {
    // A message that IsDialogMessageW takes (Tab, Return, Escape) is neither translated nor
    // dispatched again.
    if (HWND root = OurRoot(msg.hwnd); root && IsDialogMessageW(root, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace

Window::~Window() {
    if (hwnd_) {
        // Unlinking first sends the messages of DestroyWindow straight to DefWindowProcW, so no
        // virtual handler runs on an object being destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

bool Window::Create(const char* name, DWORD style, DWORD exStyle, HWND owner, int width, int height) {
    RegisterWindowClass(&Window::Proc);
    name_ = name;
    style_ = style;
    exStyle_ = exStyle | WS_EX_CONTROLPARENT;
    // Passing this lets Proc set hwnd_ during creation; the size is set after creation, once the
    // DPI is known.
    hwnd_ = CreateWindowExW(exStyle_, kWindowClass, ToWide(name_).c_str(), style_, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, Instance(), this);
    if (!hwnd_) return false;
    bind.SetDpi(static_cast<int>(GetDpiForWindow(hwnd_)));
    SetClientSize(width, height);
    return true;
}

void Window::SetClientSize(int width, int height) {
    RECT r{0, 0, bind.Scale(width), bind.Scale(height)};
    AdjustWindowRectExForDpi(&r, style_, GetMenu(hwnd_) != nullptr, exStyle_, static_cast<UINT>(bind.Dpi()));
    RECT now{};
    GetWindowRect(hwnd_, &now);
    // Refresh calls this through bind.Also each time, so an unchanged size returns here without
    // sending any resize messages.
    if (now.right - now.left == r.right - r.left && now.bottom - now.top == r.bottom - r.top) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::MoveTo(int left, int top) {
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

Window* Window::FromHandle(HWND hwnd) {
    if (!hwnd) return nullptr;
    wchar_t cls[32] = {};
    // The class name is checked before the user data is read, so a handle of another class never
    // yields a Window pointer.
    if (!GetClassNameW(hwnd, cls, 32) || lstrcmpW(cls, kWindowClass) != 0) return nullptr;
    return reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK Window::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the first message carrying lpCreateParams; earlier messages find no object
    // and go to DefWindowProcW.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Window*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
    // After WM_NCDESTROY hwnd_ is null, which ends RunModal's loop and lets the destructor skip
    // DestroyWindow.
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    return self->OnMessage(msg, wParam, lParam);
}

LRESULT Window::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            if (bind.Command(wParam, lParam)) return 0;
            // Only an IDCANCEL from no control (lParam 0), the Escape that IsDialogMessageW sends,
            // closes the window; a cancel button is handled by the bindings first.
            if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
                OnClose();
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
            if (HBRUSH brush = bind.LabelColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
                return reinterpret_cast<LRESULT>(brush);
            break;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DPICHANGED: {
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            // The DPI is updated after the move and before OnDpiChanged, so the controls are
            // placed at the new DPI.
            bind.SetDpi(HIWORD(wParam));
            OnDpiChanged();
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

int Window::RunModal(HWND owner) {
    // The owner is disabled, and re-enabled, only when it was enabled before, so an owner already
    // disabled by an outer modal window stays disabled.
    const bool disableOwner = owner && owner != hwnd_ && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    modal_ = true;
    ended_ = false;
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
    MSG msg;
    while (!ended_ && hwnd_) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        // GetMessageW took WM_QUIT; posting it again lets the outer loop end too. A result below
        // zero is an error and also ends the loop.
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (got < 0) break;
        Dispatch(msg);
    }
    modal_ = false;
    // The owner comes back before this window goes, so that it is activated.
    if (disableOwner) EnableWindow(owner, TRUE);
    if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
    return result_;
}

void Window::EndModal(int result) {
    result_ = result;
    ended_ = true;
    // Wakes the loop, which may be waiting for a message.
    if (hwnd_) PostMessageW(hwnd_, WM_NULL, 0, 0);
}

FormWindow::FormWindow(TFormBase& form, const char* name, Frame frame, std::function<void()> closeOtherwise,
                       HWND owner)
    : form_(form), closeOtherwise_(std::move(closeOtherwise)), frame_(frame), owner_(owner ? owner : ModalOwner()) {
    // FixedWithoutButtons gets no WS_SYSMENU, hence no close box.
    DWORD style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN;
    if (frame == Frame::Fixed) style |= WS_SYSMENU;
    if (frame == Frame::Sizeable) style |= WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    Create(name, style, WS_EX_DLGMODALFRAME, owner_, std::max(form.clientWidth, form.width),
           std::max(form.clientHeight, form.height));
    bind.Also([this] {
        SetControlText(Handle(), ToWide(form_.caption));
        // A zero client size falls back to the form's outer size: clientWidth 0 and width 320 give
        // w = 320. A visible sizeable window keeps the user's size.
        const int w = form_.clientWidth > 0 ? form_.clientWidth : form_.width;
        const int h = form_.clientHeight > 0 ? form_.clientHeight : form_.height;
        if (frame_ != Frame::Sizeable || !IsWindowVisible(Handle())) SetClientSize(w, h);
    });
}

void FormWindow::ShowModal(const std::function<void()>& formShow) {
    // FormShow may change the form or close it before anything is shown; a form already closed
    // gets no loop.
    formShow();
    Refresh();
    MoveTo(form_.left, form_.top);
    if (!form_.Closed()) RunModal(owner_);
    // The loop ended while the form was still open (WM_QUIT or destruction), so the form is closed
    // its other way.
    if (!form_.Closed() && closeOtherwise_) closeOtherwise_();
}

void FormWindow::Refresh() {
    bind.Refresh();
    // EndModal only ends the loop once the form reports it is closed, with the form's modalResult.
    if (form_.Closed() && InModalLoop()) EndModal(static_cast<int>(form_.modalResult));
}

void FormWindow::Run(const std::function<void()>& handler) {
    handler();
    Refresh();
}

void FormWindow::OnClose() {
    // Without closeOtherwise the close box, Alt+F4 and Escape do nothing.
    if (!closeOtherwise_) return;  // this window closes only through its own buttons
    closeOtherwise_();
    Refresh();
}

HWND ModalOwner() {
    HWND active = GetActiveWindow();
    // The active window of another class gives null, so the modal window then has no owner.
    return Window::FromHandle(active) ? active : nullptr;
}

void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is posted again and pumping stops, so the program's own loop still ends.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        PumpMessages();
        // done is checked after each pump and before the timeout, so it is asked at least once
        // even with a timeout of 0; each wait lasts at most 10 ms or until input arrives.
        if (done()) return true;
        if (GetTickCount64() - start >= static_cast<ULONGLONG>(timeoutMs)) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

int RunMessageLoop(HWND frame, HACCEL accelerators) {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // An accelerator translated against frame is neither translated nor dispatched again.
        if (accelerators && frame && TranslateAcceleratorW(frame, accelerators, &msg)) continue;
        Dispatch(msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace quorvel::win32
