// What the small windows add to the modal form window: messages of their
// own (a timer, a drawn list, a double click), a background colour of the
// form's, labels that keep a layout the shell's field does not name
// (centred, wrapped), the fields' hints as tooltips, and the frame's place
// written back into the form, so that a window opened over it centres on
// where it really stands.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <vector>

#include "shell/controls.hpp"
#include "win32/win_window.hpp"

namespace quorvel::win32 {

class ViewWindow : public FormWindow {
public:
    ViewWindow(TFormBase& form, const char* name, Frame frame, std::function<void()> closeOtherwise);
    ~ViewWindow() override;

    // A message handler of the view's: true when it took the message, with
    // the result in `result`. Handlers run before the window's own.
    using Handler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
    void OnMessages(Handler handler) { handlers_.push_back(std::move(handler)); }

    // The form's colour behind everything, labels included.
    void SetBackground(const TColour& colour);
    // Keeps a label's alignment (SS_CENTER, SS_LEFT for wrapped) whatever
    // its field says: placed after the label's binding.
    void KeepLabelStyle(HWND label, DWORD style);
    // Every bound control with a hint shows it as a tooltip.
    void ShowHints();

protected:
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    TFormBase& form_;
    std::vector<Handler> handlers_;
    HBRUSH background_ = nullptr;
    COLORREF backgroundColour_ = 0;
    HWND tips_ = nullptr;
};

// The control under a subclass: `proc` sees every message first and
// returns true when it took it (with its result). Lives as long as the
// control. A hook that needs the control's own answer first asks
// DefSubclassProc for it.
using ControlHook = std::function<bool(HWND control, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;
void HookControl(HWND control, ControlHook hook);
// For a control's hook: takes Return from the dialog keys (the window's
// default button does not get it), runs `onReturn` on it and swallows the
// character, so there is no beep. True when the message was Return's.
bool TakeReturnKey(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result, const std::function<void()>& onReturn);

COLORREF ColourRef(const TColour& colour, int systemColour);

}  // namespace quorvel::win32
