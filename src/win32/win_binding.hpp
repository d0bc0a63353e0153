// The controls of a window, each made for one control field of a shell
// window and named after it. Refresh copies every field into its control;
// what the user types or picks goes straight back into its field; a click
// runs the handler given for it. The shell decides, the controls only show.
// Places and sizes are in 96-dpi pixels, scaled to the window's DPI.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "shell/controls.hpp"

namespace quorvel::win32 {

// A control's place in its parent, in 96-dpi pixels.
struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A container of controls: a plain child window that hands its children's
// notifications to its own parent, so that one window routes them all. With
// `framed` it draws a group frame with the caption set on it.
HWND CreateContainer(HWND parent, bool framed);
// Sets the caption a framed container draws.
void SetContainerCaption(HWND container, const std::wstring& caption);

class Bindings {
public:
    Bindings() = default;
    Bindings(const Bindings&) = delete;
    Bindings& operator=(const Bindings&) = delete;
    ~Bindings();

    // Controls are placed at `at` unless their field names a place of its own.
    HWND Label(HWND parent, const char* name, TLabel& field, Rect at);
    HWND Button(HWND parent, const char* name, TButton& field, Rect at, std::function<void()> click);
    HWND Edit(HWND parent, const char* name, TEdit& field, Rect at);
    HWND Memo(HWND parent, const char* name, TMemo& field, Rect at);
    HWND List(HWND parent, const char* name, TListBox& field, Rect at);
    HWND Combo(HWND parent, const char* name, TComboBox& field, Rect at, std::function<void(int)> change);
    HWND Radio(HWND parent, const char* name, TRadioButton& field, Rect at, std::function<void()> click);
    // A radio group: one button per item, named NAME_i; a click gives the
    // item's index to `click`, or, without one, makes it the group's choice.
    HWND RadioGroup(HWND parent, const char* name, TRadioGroup& field, Rect at,
                    std::function<void(int)> click = {});
    // A framed container; its controls are placed inside it.
    HWND Panel(HWND parent, const char* name, TPanel& field, Rect at);
    HWND Spin(HWND parent, const char* name, TSpinEdit& field, Rect at);
    // Anything else to copy at every refresh.
    void Also(std::function<void()> refresh);
    // A control of the view's own (no field), findable by name and given
    // the window's font.
    void Name(HWND control, const char* name);
    // A handler of the view's own for a control's notifications (the code
    // of WM_COMMAND), such as a click on a label.
    void OnCommand(HWND control, std::function<void(int code)> handler) { notified_[control] = std::move(handler); }
    // A label the view stands to the right, whatever its field says.
    void AlignRight(HWND label) { rightAligned_.insert(label); }

    void Refresh();
    // Every control made for a control field, with its field.
    struct Bound {
        HWND widget;
        const TControl* field;
        std::string name;
    };
    const std::vector<Bound>& BoundWidgets() const { return bound_; }
    // True while Refresh writes into the controls: their notifications then
    // come from the program, not the user.
    bool Refreshing() const { return refreshing_; }
    // The control named so; null when there is none.
    HWND Find(const std::string& name) const;

    // WM_COMMAND of the window (from its controls, its containers, and
    // IDOK/IDCANCEL of Return and Escape): true when a control's handler
    // took it.
    bool Command(WPARAM wParam, LPARAM lParam);
    // WM_CTLCOLORSTATIC for a label with a colour of its own; null else.
    HBRUSH LabelColour(HDC dc, HWND control);

    // The window's DPI: every place is scaled to it at the next refresh.
    void SetDpi(int dpi);
    int Dpi() const { return dpi_; }
    int Scale(int pixels) const { return MulDiv(pixels, dpi_, 96); }
    HFONT Font() { return FontFor(false, 0); }

private:
    HWND Make(HWND parent, const char* name, const TControl* field, const wchar_t* cls, DWORD style,
              DWORD exStyle = 0);
    void Place(HWND control, const TControl& field, Rect at);
    HFONT FontFor(bool bold, int pixelHeight);

    std::vector<std::function<void()>> refreshers_;
    std::vector<Bound> bound_;
    std::map<std::string, HWND> named_;
    std::map<HWND, std::function<void(int code)>> notified_;
    std::vector<std::pair<const TButton*, HWND>> buttons_;
    std::map<HWND, COLORREF> colours_;
    std::set<HWND> rightAligned_;
    std::map<std::pair<bool, int>, HFONT> fonts_;
    int fontDpi_ = 0;
    int nextId_ = 0;
    int dpi_ = 96;
    bool refreshing_ = false;
};

// The text a control shows.
std::wstring ControlText(HWND control);
// Sets it where it differs (a change notification only when it did).
void SetControlText(HWND control, const std::wstring& text);
// Gives the tooltip window `tips` one tool per bound control of `owner`
// whose field has a hint.
void AddHintTools(HWND tips, HWND owner, const Bindings& bind);

}  // namespace quorvel::win32
