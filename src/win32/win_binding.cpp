/*
 * Creates the Win32 child controls for a window's shell control fields and keeps them in step with
 * those fields. Each Bindings factory makes one control, records it by name (and, when it has a
 * field, in the bound list), puts a WM_COMMAND handler in notified_ and adds a refresher closure.
 * Refresh runs those closures in the order they were added, writing each field into its control
 * only where the two differ, while refreshing_ stops the notifications those writes raise from
 * being copied back into the fields. Containers pass their children's messages up, so that the one
 * window procedure calling Command sees them all. Fonts are cached by weight, height and DPI, and
 * Bindings deletes them.
 */
#include "win32/win_binding.hpp"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "win32/win_text.hpp"

namespace quorvel::win32 {

namespace {

constexpr wchar_t kContainerClass[] = L"QuorvelContainer";
// Control IDs start here and rise by one for each control made, so none of them collides with IDOK
// or IDCANCEL, which Command reads as Return and Escape.
constexpr int kFirstId = 1000;

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

// A container hands what its children say to its own parent: the window
// that owns the bindings sees every control's notification.
LRESULT CALLBACK ContainerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_DRAWITEM:
            // Sent rather than posted, so the parent's answer (a brush for the WM_CTLCOLOR
            // messages, a result for WM_NOTIFY) comes back as this container's own result.
            if (HWND parent = GetParent(hwnd)) return SendMessageW(parent, msg, wParam, lParam);
            break;
        case WM_PAINT:
            // Only framed containers (user data 1, set by CreateContainer) paint a frame; plain
            // ones fall through to DefWindowProc and show just the class background.
            if (GetWindowLongPtrW(hwnd, GWLP_USERDATA) != 0) {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(hwnd, &ps);
                RECT r;
                GetClientRect(hwnd, &r);
                auto font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
                HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
                TEXTMETRICW tm{};
                GetTextMetricsW(dc, &tm);
                RECT frame = r;
                // The etched edge starts half a text line down, so the caption drawn at the very
                // top sits across the frame's upper line, as on a group box.
                frame.top += tm.tmHeight / 2;
                DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
                std::wstring caption = ControlText(hwnd);
                if (!caption.empty()) {
                    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
                    // An opaque background in the face colour blanks the part of the edge behind
                    // the caption text.
                    SetBkMode(dc, OPAQUE);
                    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
                    // One space on each side widens the gap cut into the edge beyond the letters
                    // themselves.
                    caption = L" " + caption + L" ";
                    // The caption's indent grows with the font: 6 of every 13 pixels of text
                    // height, so a 13-pixel font starts it 6 pixels in and a 26-pixel font 12.
                    TextOutW(dc, MulDiv(6, tm.tmHeight, 13), 0, caption.c_str(), static_cast<int>(caption.size()));
                }
                if (old) SelectObject(dc, old);
                EndPaint(hwnd, &ps);
                return 0;
            }
            break;
        case WM_SETFONT:
            // The class keeps no font of its own, so the handle is stored as a window property;
            // WM_GETFONT below returns it, the paint code reads it that way, and Bindings::Name
            // sends containers WM_SETFONT like any control.
            SetPropW(hwnd, L"QuorvelFont", reinterpret_cast<HANDLE>(wParam));
            // The low word of lParam is the redraw flag of WM_SETFONT.
            if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(GetPropW(hwnd, L"QuorvelFont"));
        case WM_DESTROY:
            // Only the property goes; the font handle itself belongs to the Bindings font cache.
            RemovePropW(hwnd, L"QuorvelFont");
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

void RegisterContainerClass() {
    // The static local registers the class once per process, on the first container made.
    static const ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = ContainerProc;
        wc.hInstance = Instance();
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour index plus one is how a class names that colour's brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kContainerClass;
        return RegisterClassExW(&wc);
    }();
    (void)atom;
}

DWORD Style(HWND w) { return static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)); }

// Replaces only the bits under `mask` and repaints only on a real change; for instance, mask
// SS_TYPEMASK with bits SS_RIGHT turns a left label right-aligned.
void SetStyleBits(HWND w, DWORD mask, DWORD bits) {
    const DWORD style = Style(w);
    const DWORD wanted = (style & ~mask) | bits;
    if (wanted != style) {
        SetWindowLongPtrW(w, GWL_STYLE, static_cast<LONG_PTR>(wanted));
        InvalidateRect(w, nullptr, TRUE);
    }
}

// Shows, hides, enables or disables only where the window differs from the field; SW_SHOWNA shows
// without taking the activation.
void Common(HWND w, const TControl& field) {
    const bool shown = (Style(w) & WS_VISIBLE) != 0;
    if (shown != field.visible) ShowWindow(w, field.visible ? SW_SHOWNA : SW_HIDE);
    if ((IsWindowEnabled(w) != FALSE) != field.enabled) EnableWindow(w, field.enabled ? TRUE : FALSE);
}

// A multiline edit breaks lines only on CR LF, so lines are joined with it; an empty vector gives
// empty text.
std::wstring JoinLines(const std::vector<std::string>& lines) {
    std::wstring text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += L"\r\n";
        text += ToWide(lines[i]);
    }
    return text;
}

std::vector<std::string> SplitLines(const std::wstring& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Running while start equals the size gives a last, empty line after a trailing newline:
    // L"a\r\nb" gives {"a","b"}, L"a\r\n" gives {"a",""}.
    while (start <= text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        lines.push_back(FromWide(line));
        start = end + 1;
    }
    // Empty text would otherwise give one empty line; dropping it makes an empty control mean an
    // empty list.
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

}  // namespace

HWND CreateContainer(HWND parent, bool framed) {
    RegisterContainerClass();
    // WS_EX_CONTROLPARENT lets Tab and the arrow keys walk into the container's children; the zero
    // size is set right by Place at the first refresh.
    HWND w = CreateWindowExW(WS_EX_CONTROLPARENT, kContainerClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                             0, 0, parent, nullptr, Instance(), nullptr);
    // The framed flag lives in the user data, where ContainerProc reads it on every WM_PAINT.
    SetWindowLongPtrW(w, GWLP_USERDATA, framed ? 1 : 0);
    return w;
}

void SetContainerCaption(HWND container, const std::wstring& caption) {
    // Equal text returns early so a refresh does not repaint; a new caption must invalidate,
    // because ContainerProc draws it itself.
    if (ControlText(container) == caption) return;
    SetWindowTextW(container, caption.c_str());
    InvalidateRect(container, nullptr, TRUE);
}

std::wstring ControlText(HWND control) {
    const int n = GetWindowTextLengthW(control);
    if (n <= 0) return std::wstring();
    // One extra character holds the terminator, and the string is then cut to the count actually
    // copied.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(control, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

void SetControlText(HWND control, const std::wstring& text) {
    // Comparing first means an edit raises EN_CHANGE only on a real change, and text that is
    // already right is not set again.
    if (ControlText(control) != text) SetWindowTextW(control, text.c_str());
}

Bindings::~Bindings() {
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

HFONT Bindings::FontFor(bool bold, int pixelHeight) {
    // A DPI change throws the whole cache away, so every later font is made at the new scale.
    if (fontDpi_ != dpi_) {
        for (auto& [key, font] : fonts_) DeleteObject(font);
        fonts_.clear();
        fontDpi_ = dpi_;
    }
    // Keyed by weight and asked height, where a height of 0 stands for the default.
    auto key = std::make_pair(bold, pixelHeight);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    // The system's message face, at the height the windows were laid out
    // for (11 pixels at 96 dpi) unless a label asks for its own.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW lf{};
    // Without the system metrics the font falls back to a named face at default settings.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) lf = metrics.lfMessageFont;
    else lstrcpynW(lf.lfFaceName, L"Tahoma", LF_FACESIZE);
    // A negative height asks for that character height in pixels; the default 11 at 192 dpi
    // becomes -22.
    lf.lfHeight = -Scale(pixelHeight > 0 ? pixelHeight : 11);
    lf.lfWidth = 0;
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    HFONT font = CreateFontIndirectW(&lf);
    fonts_[key] = font;
    return font;
}

void Bindings::SetDpi(int dpi) {
    // Zero, negative and unchanged values are ignored.
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    HFONT font = FontFor(false, 0);
    // Every named control gets the new default font at once; places are scaled again only when
    // Refresh next runs Place.
    for (auto& [name, w] : named_) SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Labels with a font of their own take it again at the refresh.
}

HWND Bindings::Make(HWND parent, const char* name, const TControl* field, const wchar_t* cls, DWORD style,
                    DWORD exStyle) {
    // IDs are never reused, even after RadioGroup destroys its item buttons.
    const auto id = static_cast<INT_PTR>(kFirstId + nextId_++);
    // Made with no size and, unless `style` has WS_VISIBLE, hidden; Common shows it at the first
    // refresh when its field is visible.
    HWND w = CreateWindowExW(exStyle, cls, L"", WS_CHILD | style, 0, 0, 0, 0, parent,
                             reinterpret_cast<HMENU>(id), Instance(), nullptr);
    Name(w, name);
    // A null field keeps the control out of the bound list, and so out of AddHintTools.
    if (field) bound_.push_back({w, field, name});
    return w;
}

void Bindings::Name(HWND control, const char* name) {
    // A second control of the same name replaces the first one for Find.
    named_[name] = control;
    // FALSE skips the redraw, since the control has no place yet.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(false, 0)), FALSE);
}

HWND Bindings::Find(const std::string& name) const {
    auto found = named_.find(name);
    return found == named_.end() ? nullptr : found->second;
}

void Bindings::Place(HWND control, const TControl& field, Rect at) {
    // Where the form places or sizes a control itself, that wins.
    if (field.left != 0 || field.top != 0) {
        at.x = field.left;
        at.y = field.top;
    }
    // The field's size wins only when both width and height are positive.
    if (field.width > 0 && field.height > 0) {
        at.w = field.width;
        at.h = field.height;
    }
    // Each edge is scaled on its own, so neighbours that touch at 96 dpi still touch after
    // rounding: x 10, w 75 at 144 dpi gives left 15 and right 128.
    RECT want{Scale(at.x), Scale(at.y), Scale(at.x + at.w), Scale(at.y + at.h)};
    RECT now{};
    GetWindowRect(control, &now);
    // The window rectangle is in screen coordinates; mapping its two corners gives the
    // parent-client coordinates SetWindowPos uses.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&now), 2);
    // Moving only on a difference keeps repeated refreshes from repainting.
    if (!EqualRect(&want, &now))
        SetWindowPos(control, nullptr, want.left, want.top, want.right - want.left, want.bottom - want.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void Bindings::Also(std::function<void()> refresh) { refreshers_.push_back(std::move(refresh)); }

void Bindings::Refresh() {
    // Set for the whole pass, so change notifications raised by the refreshers' own writes are
    // skipped by the handlers below.
    refreshing_ = true;
    for (auto& r : refreshers_) r();
    refreshing_ = false;
}

bool Bindings::Command(WPARAM wParam, LPARAM lParam) {
    const auto from = reinterpret_cast<HWND>(lParam);
    const int code = HIWORD(wParam);
    // A control handle in lParam means a control's notification, given its code (HIWORD).
    if (from) {
        auto found = notified_.find(from);
        // False for unknown controls, so the window's own handling goes on.
        if (found == notified_.end()) return false;
        found->second(code);
        return true;
    }
    // Return and Escape, from the dialog manager: the default button, or the
    // cancel button, when it can be pressed.
    const int id = LOWORD(wParam);
    // Without a control it is a menu, accelerator or dialog-manager command; only IDOK and
    // IDCANCEL are taken.
    if (id != IDOK && id != IDCANCEL) return false;
    // Buttons are searched in creation order, reading the fields as they stand now, and the first
    // visible, enabled default or cancel button wins.
    for (const auto& [button, widget] : buttons_) {
        if (!button->visible || !button->enabled) continue;
        if ((id == IDOK && button->isDefault) || (id == IDCANCEL && button->isCancel)) {
            auto handler = notified_.find(widget);
            if (handler == notified_.end()) return false;
            handler->second(BN_CLICKED);
            return true;
        }
    }
    return false;
}

HBRUSH Bindings::LabelColour(HDC dc, HWND control) {
    auto found = colours_.find(control);
    // Null tells the caller to colour the label its own way.
    if (found == colours_.end()) return nullptr;
    SetTextColor(dc, found->second);
    // The text cells get the same face colour as the returned system brush, which is never
    // deleted.
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

HWND Bindings::Label(HWND parent, const char* name, TLabel& field, Rect at) {
    // SS_NOPREFIX shows an ampersand in a caption as it is.
    HWND w = Make(parent, name, &field, L"STATIC", SS_LEFT | SS_NOPREFIX);
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        SetControlText(w, ToWide(field.caption));
        DWORD align = SS_LEFTNOWORDWRAP;
        // Right alignment, from the field or from AlignRight, beats word wrap; SS_LEFT wraps,
        // SS_LEFTNOWORDWRAP keeps one line.
        if (field.rightAligned || rightAligned_.count(w)) align = SS_RIGHT;
        else if (field.wordWrap) align = SS_LEFT;
        SetStyleBits(w, SS_TYPEMASK, align);
        // A system colour removes the entry, so LabelColour returns null for it.
        if (field.colour.system) colours_.erase(w);
        else {
            const std::uint32_t c = field.colour.rgb;
            // The field holds red in the high byte, COLORREF in the low: 0xFF8000 becomes
            // RGB(255,128,0).
            colours_[w] = RGB((c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
        }
        HFONT font = FontFor(field.bold, field.fontHeight);
        // The font is set only when it differs, with a redraw.
        if (reinterpret_cast<HFONT>(SendMessageW(w, WM_GETFONT, 0, 0)) != font)
            SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    });
    return w;
}

HWND Bindings::Button(HWND parent, const char* name, TButton& field, Rect at, std::function<void()> click) {
    HWND w = Make(parent, name, &field, L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
    // Keeps the field itself, so Command reads its current default, cancel, visible and enabled
    // flags at each Return or Escape.
    buttons_.emplace_back(&field, w);
    notified_[w] = [click](int code) {
        if (code == BN_CLICKED) click();
    };
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        SetControlText(w, ToWide(field.caption));
        const DWORD kind = field.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        // The default border is switched by BM_SETSTYLE with a redraw, when the style's type bits
        // differ from what the field asks.
        if ((Style(w) & BS_TYPEMASK) != kind) SendMessageW(w, BM_SETSTYLE, kind, TRUE);
    });
    return w;
}

HWND Bindings::Edit(HWND parent, const char* name, TEdit& field, Rect at) {
    HWND w = Make(parent, name, &field, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    notified_[w] = [this, w, &field](int code) {
        // What the user types goes into the field; writes during Refresh are skipped.
        if (code == EN_CHANGE && !refreshing_) field.text = FromWide(ControlText(w));
    };
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        const bool readOnly = (Style(w) & ES_READONLY) != 0;
        // Read-only is switched by EM_SETREADONLY, and the style bit read back reflects it.
        if (readOnly != field.readOnly) SendMessageW(w, EM_SETREADONLY, field.readOnly, 0);
        SetControlText(w, ToWide(field.text));
    });
    return w;
}

HWND Bindings::Memo(HWND parent, const char* name, TMemo& field, Rect at) {
    HWND w = Make(parent, name, &field, L"EDIT",
                  ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP,
                  WS_EX_CLIENTEDGE);
    // A limit of zero lifts the edit's default text limit.
    SendMessageW(w, EM_SETLIMITTEXT, 0, 0);
    notified_[w] = [this, w, &field](int code) {
        if (code == EN_CHANGE && !refreshing_) field.lines = SplitLines(ControlText(w));
    };
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        const bool readOnly = (Style(w) & ES_READONLY) != 0;
        if (readOnly != field.readOnly) SendMessageW(w, EM_SETREADONLY, field.readOnly, 0);
        SetControlText(w, JoinLines(field.lines));
    });
    return w;
}

HWND Bindings::List(HWND parent, const char* name, TListBox& field, Rect at) {
    HWND w = Make(parent, name, &field, L"LISTBOX", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP,
                  WS_EX_CLIENTEDGE);
    notified_[w] = [this, w, &field](int code) {
        // LB_GETCURSEL gives -1 with nothing selected, so the field's -1 means no selection.
        if (code == LBN_SELCHANGE && !refreshing_)
            field.itemIndex = static_cast<int>(SendMessageW(w, LB_GETCURSEL, 0, 0));
    };
    // Shared so that the items last put into the box outlive each copy of the closure and persist
    // from one refresh to the next.
    auto shown = std::make_shared<std::vector<std::string>>();
    Also([this, w, &field, at, shown] {
        Common(w, field);
        Place(w, field, at);
        // A sorted list box's items are in their order already: the window
        // sorts them as they come, and a text changed later stays in place.
        if (*shown != field.items) {
            // Redraw is off while the list is refilled so it does not flicker, then on with one
            // repaint.
            SendMessageW(w, WM_SETREDRAW, FALSE, 0);
            SendMessageW(w, LB_RESETCONTENT, 0, 0);
            for (const auto& item : field.items)
                SendMessageW(w, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
            SendMessageW(w, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(w, nullptr, TRUE);
            *shown = field.items;
        }
        // An index of -1 clears the selection.
        if (SendMessageW(w, LB_GETCURSEL, 0, 0) != field.itemIndex) SendMessageW(w, LB_SETCURSEL, field.itemIndex, 0);
    });
    return w;
}

HWND Bindings::Combo(HWND parent, const char* name, TComboBox& field, Rect at, std::function<void(int)> change) {
    HWND w = Make(parent, name, &field, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    notified_[w] = [w, change](int code) {
        // A pick goes to `change`, not into the field; unless the handler sets itemIndex, the next
        // refresh puts the old selection back.
        if (code == CBN_SELCHANGE) change(static_cast<int>(SendMessageW(w, CB_GETCURSEL, 0, 0)));
    };
    auto shown = std::make_shared<std::vector<std::string>>();
    // A combo box's own height holds its dropped-down list.
    at.h = std::max(at.h, 200);
    Also([this, w, &field, at, shown] {
        Common(w, field);
        Place(w, field, at);
        if (*shown != field.items) {
            SendMessageW(w, CB_RESETCONTENT, 0, 0);
            for (const auto& item : field.items)
                SendMessageW(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
            *shown = field.items;
        }
        if (SendMessageW(w, CB_GETCURSEL, 0, 0) != field.itemIndex) SendMessageW(w, CB_SETCURSEL, field.itemIndex, 0);
    });
    return w;
}

HWND Bindings::Radio(HWND parent, const char* name, TRadioButton& field, Rect at, std::function<void()> click) {
    // The window says which button is checked, not the button itself.
    HWND w = Make(parent, name, &field, L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP);
    notified_[w] = [click](int code) {
        if (code == BN_CLICKED) click();
    };
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        SetControlText(w, ToWide(field.caption));
        const WPARAM check = field.checked ? BST_CHECKED : BST_UNCHECKED;
        if (static_cast<WPARAM>(SendMessageW(w, BM_GETCHECK, 0, 0)) != check) SendMessageW(w, BM_SETCHECK, check, 0);
    });
    return w;
}

HWND Bindings::RadioGroup(HWND parent, const char* name, TRadioGroup& field, Rect at, std::function<void(int)> click) {
    HWND box = CreateContainer(parent, true);
    Name(box, name);
    // Listed here directly, since the container is not made through Make.
    bound_.push_back({box, &field, name});
    // Shared between the refresher, showChoice and the click handlers, so all see the buttons as
    // last rebuilt.
    auto buttons = std::make_shared<std::vector<HWND>>();
    auto shownItems = std::make_shared<std::vector<std::string>>();
    const std::string prefix = name;
    // Checks the button at itemIndex and clears the rest; an index out of range leaves none
    // checked.
    auto showChoice = [buttons, &field] {
        for (std::size_t i = 0; i < buttons->size(); ++i) {
            const WPARAM check = static_cast<int>(i) == field.itemIndex ? BST_CHECKED : BST_UNCHECKED;
            if (static_cast<WPARAM>(SendMessageW((*buttons)[i], BM_GETCHECK, 0, 0)) != check)
                SendMessageW((*buttons)[i], BM_SETCHECK, check, 0);
        }
    };
    Also([this, box, &field, at, click, buttons, shownItems, prefix, showChoice] {
        Common(box, field);
        Place(box, field, at);
        SetContainerCaption(box, ToWide(field.caption));
        RECT inside{};
        GetClientRect(box, &inside);
        // Client width back in 96-dpi pixels, less 16 for the margins: 200 pixels at 192 dpi gives
        // 84.
        const int width = MulDiv(inside.right, 96, dpi_) - 16;
        if (*shownItems != field.items) {
            // Handlers and names of the old buttons go before they are destroyed, so Command and
            // Find hold no dead handles.
            for (HWND b : *buttons) {
                notified_.erase(b);
                std::erase_if(named_, [b](const auto& entry) { return entry.second == b; });
                DestroyWindow(b);
            }
            buttons->clear();
            for (std::size_t i = 0; i < field.items.size(); ++i) {
                const std::string itemName = prefix + "_" + std::to_string(i);
                // No field, so no bound entry and no hint; WS_VISIBLE because Common never runs on
                // them, and as children of the box their notifications come up through
                // ContainerProc.
                HWND b = Make(box, itemName.c_str(), nullptr, L"BUTTON", BS_RADIOBUTTON | WS_TABSTOP | WS_VISIBLE);
                SetWindowTextW(b, ToWide(field.items[i]).c_str());
                const int index = static_cast<int>(i);
                // With a handler, the handler decides; without one, the choice goes into the field
                // and the checks update without a full refresh.
                notified_[b] = [&field, click, index, showChoice](int code) {
                    if (code != BN_CLICKED) return;
                    if (click) click(index);
                    else {
                        field.itemIndex = index;
                        showChoice();
                    }
                };
                buttons->push_back(b);
            }
            *shownItems = field.items;
        }
        for (std::size_t i = 0; i < buttons->size(); ++i) {
            TControl plain;
            // Rows 23 pixels apart from 20 down, below the caption: the third button (i 2) stands
            // at y 66.
            Place((*buttons)[i], plain, Rect{10, 20 + 23 * static_cast<int>(i), width, 20});
        }
        showChoice();
    });
    return box;
}

HWND Bindings::Panel(HWND parent, const char* name, TPanel& field, Rect at) {
    HWND w = CreateContainer(parent, true);
    Name(w, name);
    bound_.push_back({w, &field, name});
    Also([this, w, &field, at] {
        Common(w, field);
        Place(w, field, at);
        SetContainerCaption(w, ToWide(field.caption));
    });
    return w;
}

HWND Bindings::Spin(HWND parent, const char* name, TSpinEdit& field, Rect at) {
    // The edit and its arrows are siblings on the same parent.
    HWND w = Make(parent, name, &field, L"EDIT", ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
    const std::string arrowsName = std::string(name) + "_arrows";
    HWND arrows = CreateWindowExW(0, UPDOWN_CLASSW, L"",
                                  WS_CHILD | UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS, 0, 0, 0, 0, parent,
                                  nullptr, Instance(), nullptr);
    // Named but not bound, so the arrows get the font and Find, but no hint.
    Name(arrows, arrowsName.c_str());
    // With UDS_SETBUDDYINT the arrows write the number into the edit, whose EN_CHANGE then updates
    // the field.
    SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(w), 0);
    // Almost the whole 32-bit range.
    SendMessageW(arrows, UDM_SETRANGE32, static_cast<WPARAM>(-2147483647), 2147483647);
    notified_[w] = [this, w, &field](int code) {
        if (code != EN_CHANGE || refreshing_) return;
        const std::wstring text = ControlText(w);
        wchar_t* end = nullptr;
        const long long value = std::wcstoll(text.c_str(), &end, 10);
        // Only text that is a whole base-10 number changes the value: "12" gives 12, while "12a",
        // "-" or empty leave the old value.
        if (!text.empty() && end && *end == L'\0') field.value = value;
    };
    Also([this, w, arrows, &field, at] {
        Common(w, field);
        Common(arrows, field);
        const int arrowWidth = 16;
        // The edit takes the width less 16 pixels, and the arrows then stand at the edit's actual
        // right edge, even where the field placed it.
        Place(w, field, Rect{at.x, at.y, at.w - arrowWidth, at.h});
        RECT r{};
        GetWindowRect(w, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(w), reinterpret_cast<POINT*>(&r), 2);
        SetWindowPos(arrows, nullptr, r.right, r.top, Scale(arrowWidth), r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        SetControlText(w, std::to_wstring(field.value));
    });
    return w;
}

// Only bound controls with a hint get a tool, so radio items and spin arrows get none.
void AddHintTools(HWND tips, HWND owner, const Bindings& bind) {
    for (const Bindings::Bound& bound : bind.BoundWidgets()) {
        if (bound.field->hint.empty()) continue;
        std::wstring text = ToWide(bound.field->hint);
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        // TTF_IDISHWND makes uId the control's handle, and TTF_SUBCLASS lets the tooltip watch
        // that control's mouse messages itself.
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = owner;
        tool.uId = reinterpret_cast<UINT_PTR>(bound.widget);
        tool.lpszText = text.data();
        SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

}  // namespace quorvel::win32
