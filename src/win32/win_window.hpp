// A top-level window of the program: one window class for all, the window
// object reached from its handle, its controls' notifications routed to its
// bindings, its DPI followed when it moves to another monitor, and a modal
// loop of its own. FormWindow is a shell window's modal view, as the Qt
// front's FormDialog is.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "shell/controls.hpp"
#include "win32/win_binding.hpp"

namespace quorvel::win32 {

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    // Makes the window, hidden, with a client area of width x height
    // (96-dpi pixels) at the DPI of the monitor it will stand on.
    bool Create(const char* name, DWORD style, DWORD exStyle, HWND owner, int width, int height);
    HWND Handle() const { return hwnd_; }
    const std::string& Name() const { return name_; }
    int Dpi() const { return bind.Dpi(); }
    // Sets the client size (96-dpi pixels) and, with `moveTo`, the place of
    // the frame's corner on the screen (real pixels).
    void SetClientSize(int width, int height);
    void MoveTo(int left, int top);

    // Shows the window modally over `owner` (disabled meanwhile) and runs
    // its messages until EndModal; gives EndModal's result.
    int RunModal(HWND owner);
    void EndModal(int result);
    bool InModalLoop() const { return modal_; }

    // The window of this program whose handle it is; null for any other.
    static Window* FromHandle(HWND hwnd);

    Bindings bind;

protected:
    // Every message the window gets; the default hands it to Windows.
    virtual LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    // The frame's close box, Alt+F4, or Escape with no cancel button.
    virtual void OnClose() { EndModal(IDCANCEL); }
    // The window moved to a monitor of another DPI: controls are placed anew.
    virtual void OnDpiChanged() { bind.Refresh(); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    std::string name_;
    DWORD style_ = 0, exStyle_ = 0;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = 0;
};

class FormWindow : public Window {
public:
    enum class Frame { Fixed, FixedWithoutButtons, Sizeable };

    FormWindow(TFormBase& form, const char* name, Frame frame, std::function<void()> closeOtherwise,
               HWND owner = nullptr);

    // Shows the window modally: its FormShow first, then the user until the
    // form is closed; closed any other way, the form's CloseOtherwise.
    void ShowModal(const std::function<void()>& formShow);

    void Run(const std::function<void()>& handler);
    void Refresh();

protected:
    void OnClose() override;

private:
    TFormBase& form_;
    std::function<void()> closeOtherwise_;
    Frame frame_;
    HWND owner_;
};

// The window that owns the program's modal windows: the active window of
// this thread, or null.
HWND ModalOwner();

// Handles every message waiting on this thread's queue, and gives back.
void PumpMessages();
// Handles messages until `done` or `timeoutMs` has passed; true when done.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs);
// The program's loop: until WM_QUIT, with the accelerator table of `frame`.
int RunMessageLoop(HWND frame, HACCEL accelerators);

}  // namespace quorvel::win32
