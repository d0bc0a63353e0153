/*
 * Builds the main window around TForm1 with a menu bar from MainMenuLayout, a tab control with
 * five sibling pages, a status bar, a tooltip and an F1 accelerator. Control events and menu
 * commands go through Run, which calls the form's handler and then Refresh. Refresh pushes the
 * form's fields into the controls through bind and the callbacks added with bind.Also. It then
 * moves the focus to the form's activeControl, calls afterRefresh, and hides the window and calls
 * onClosed once the form reports closed. Layout needs the status bar, tabs and pages to exist, so
 * it runs last in the constructor.
 */
#include "win32/main_window_view.hpp"

#include <commctrl.h>
#include <commdlg.h>

#include "win32/win_text.hpp"

namespace quorvel::win32 {

namespace {

// Menu command ids start here and rise by one for each real item, in layout order. WM_COMMAND
// handles kContextHelpId first, then treats ids at or above this value as menu commands.
constexpr UINT kFirstMenuId = 100;
// Used by Layout only when the status bar reports a window of zero height.
constexpr int kStatusBarHeight = 20;

}  // namespace

MainWindowView::MainWindowView(TForm1& form) : form_(form) {
    // The window is created at the form's client size before the menu exists. PlaceAsForm sets the
    // client size again once the menu bar takes room.
    Create("TForm1", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 0, nullptr,
           form_.clientWidth, form_.clientHeight);
    BuildMenus();
    // RegisterWindowMessageW returns the same number for the same string, which lets OnMessage
    // recognise the common dialogs' Help button. A result of 0 means registration failed, and
    // OnMessage checks for it.
    helpMessage_ = RegisterWindowMessageW(HELPMSGSTRINGW);

    tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0,
                            Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    bind.Name(tabs_, "PCon1");
    for (int i = 0; i < 5; ++i) {
        // The wide caption must outlive TCM_INSERTITEMW, because pszText points into its buffer.
        std::wstring caption = ToWide(form_.PCon1.tabs[static_cast<std::size_t>(i)]);
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        // A page lies over the tab control's display area, a sibling of it,
        // so that its controls speak to this window.
        pages_[i] = CreateContainer(Handle(), false);
        // The pages are bound as TabSheet1 to TabSheet5.
        const std::string name = "TabSheet" + std::to_string(i + 1);
        bind.Name(pages_[i], name.c_str());
    }
    BuildInputPage(pages_[0]);
    BuildSourcePage(pages_[1]);
    BuildOutputPage(pages_[2]);
    BuildAirPage(pages_[3]);
    BuildConfigurationPage(pages_[4]);

    status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, Handle(), nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    bind.Name(status_, "sBar");
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                               GetModuleHandleW(nullptr), nullptr);

    // F1 maps to kContextHelpId. The table only works if the message loop translates with it, so
    // Accelerators() is exposed for RunMessageLoop.
    ACCEL keys[] = {{FVIRTKEY, VK_F1, static_cast<WORD>(kContextHelpId)}};
    accelerators_ = CreateAcceleratorTableW(keys, 1);

    // Runs on every bind.Refresh and sets the caption, the three status panels, the selected tab
    // and the visible page. A panel is rewritten only when its text differs, so an unchanged bar
    // is not redrawn.
    bind.Also([this] {
        SetControlText(Handle(), ToWide(form_.caption));
        for (int i = 0; i < 3; ++i) {
            const std::wstring text = ToWide(form_.sBar[i].text);
            if (ToWide(PanelText(i)) != text)
                SendMessageW(status_, SB_SETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.c_str()));
        }
        const int active = form_.PCon1.activePageIndex;
        if (SendMessageW(tabs_, TCM_GETCURSEL, 0, 0) != active) SendMessageW(tabs_, TCM_SETCURSEL, active, 0);
        // SW_SHOWNA shows the active page without activating it. Every other page is hidden.
        for (int i = 0; i < 5; ++i) ShowWindow(pages_[i], i == active ? SW_SHOWNA : SW_HIDE);
    });
    // Hints are added last, after every control exists and has been placed.
    PlaceAsForm();
    Refresh();
    AddHints();
}

MainWindowView::~MainWindowView() {
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

// Wraps a TForm1 member pointer, such as &TForm1::sbNextClick, into a button callback that calls
// it through Run.
std::function<void()> MainWindowView::Click(void (TForm1::*handler)()) {
    return [this, handler] { Run([this, handler] { (form_.*handler)(); }); };
}

void MainWindowView::BuildMenus() {
    menu_ = CreateMenu();
    UINT id = kFirstMenuId;
    for (const MenuLayout& layout : MainMenuLayout()) {
        HMENU popup = CreatePopupMenu();
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), ToWide(layout.caption).c_str());
        for (const MenuEntry& entry : layout.entries) {
            // A null item becomes a separator and takes no id, so ids stay consecutive across real
            // items only.
            if (!entry.item) {
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            TMenuItem& item = form_.*entry.item;
            AppendMenuW(popup, MF_STRING, id, ToWide(item.caption).c_str());
            // MFT_RADIOCHECK makes the check mark a dot instead of a tick.
            if (item.radioItem) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_FTYPE;
                info.fType = MFT_STRING | MFT_RADIOCHECK;
                SetMenuItemInfoW(popup, id, FALSE, &info);
            }
            // The map is keyed by entry name. A repeated name replaces the earlier record,
            // although both items stay in the menu.
            menuItems_[entry.name] = {id, popup, &item, entry.handler};
            // Captures the TMenuItem by reference, so the form must outlive the bindings. Enabled
            // and checked state follow the form on each refresh.
            bind.Also([popup, id, &item] {
                EnableMenuItem(popup, id, MF_BYCOMMAND | (item.enabled ? MF_ENABLED : MF_GRAYED));
                CheckMenuItem(popup, id, MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
            });
            ++id;
        }
    }
    SetMenu(Handle(), menu_);
}

UINT MainWindowView::MenuId(const std::string& name) const {
    auto found = menuItems_.find(name);
    return found == menuItems_.end() ? 0 : found->second.id;
}

bool MainWindowView::ChooseMenu(const std::string& name) {
    auto found = menuItems_.find(name);
    if (found == menuItems_.end()) return false;
    // A grayed or disabled item is refused, as it would be for a person. Otherwise the command is
    // sent synchronously, so it has run by the time this returns true.
    if (GetMenuState(found->second.menu, found->second.id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) return false;
    SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(found->second.id, 0), 0);
    return true;
}

std::string MainWindowView::PanelText(int panel) const {
    // LOWORD of SB_GETTEXTLENGTH is the character count. The buffer gets one extra character for
    // the terminator and is then cut back to the count.
    const auto length = LOWORD(SendMessageW(status_, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0));
    std::wstring text(length + 1u, L'\0');
    SendMessageW(status_, SB_GETTEXTW, static_cast<WPARAM>(panel), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return FromWide(text);
}

void MainWindowView::Layout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    // WM_SIZE makes the status bar fit itself to the parent's bottom edge, so its real height can
    // be read back next.
    SendMessageW(status_, WM_SIZE, 0, 0);
    RECT bar{};
    GetWindowRect(status_, &bar);
    const int barHeight = bar.bottom - bar.top > 0 ? bar.bottom - bar.top : bind.Scale(kStatusBarHeight);
    // The status bar's three panels, 120, 180 and 300 pixels wide.
    int edges[3];
    // SB_SETPARTS wants cumulative right edges. Widths 120, 180 and 300 give edges 120, 300 and
    // 600 before scaling.
    int right = 0;
    for (int i = 0; i < 3; ++i) {
        right += bind.Scale(form_.sBar[i].width);
        edges[i] = right;
    }
    SendMessageW(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    RECT area{0, 0, client.right, client.bottom - barHeight};
    // Left and top are 0, so right and bottom serve as the width and height. The tab control fills
    // the area above the bar at the bottom of the z order. TCM_ADJUSTRECT then shrinks area to the
    // display rectangle, where the pages are placed on top.
    SetWindowPos(tabs_, HWND_BOTTOM, area.left, area.top, area.right, area.bottom, SWP_NOACTIVATE);
    SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    for (HWND page : pages_)
        SetWindowPos(page, HWND_TOP, area.left, area.top, area.right - area.left, area.bottom - area.top,
                     SWP_NOACTIVATE);
}

void MainWindowView::PlaceAsForm() {
    // The form's client area lies below the menu bar, as the frame's does.
    SetClientSize(form_.clientWidth, form_.clientHeight);
    MoveTo(form_.left, form_.top);
    // Layout runs after the size change, so the controls fill the new client area.
    Layout();
}

void MainWindowView::AddHints() {
    SendMessageW(tooltip_, TTM_ACTIVATE, TRUE, 0);
    AddHintTools(tooltip_, Handle(), bind);
}

void MainWindowView::Run(const std::function<void()>& handler) {
    handler();
    Refresh();
}

void MainWindowView::Refresh() {
    if (!Handle()) return;
    bind.Refresh();
    // The focus moves only when activeControl changes, so a person's own click elsewhere is not
    // undone on every refresh.
    if (form_.activeControl != focused_) {
        focused_ = form_.activeControl;
        if (HWND w = bind.Find(focused_)) SetFocus(w);
    }
    if (afterRefresh) afterRefresh();
    // closing_ makes the hide and onClosed happen at most once, however often Refresh runs after
    // the form closes.
    if (form_.closed && !closing_) {
        closing_ = true;
        ShowWindow(Handle(), SW_HIDE);
        if (onClosed) onClosed();
    }
}

void MainWindowView::RepaintNow() {
    Refresh();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void MainWindowView::OnClose() {
    // The title bar's close box asks as File > Exit does.
    if (!form_.closed) Run([this] { form_.Exit1Click(); });
}

// The bound controls are rescaled before Layout, which measures with the new scale.
void MainWindowView::OnDpiChanged() {
    bind.Refresh();
    Layout();
}

void MainWindowView::HelpOnFocus() {
    // Help on the control with the focus, or on the nearest control around
    // it that has a topic.
    for (HWND w = GetFocus(); w && w != Handle(); w = GetParent(w)) {
        // A context of 0 or less counts as no topic, so the search continues with the parent
        // window.
        auto found = helpContexts_.find(w);
        if (found != helpContexts_.end() && found->second > 0) {
            const int context = found->second;
            Run([this, context] { form_.ContextHelp(context); });
            return;
        }
    }
}

LRESULT MainWindowView::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == helpMessage_ && helpMessage_ != 0) {
        // The Help button of a file dialog.
        form_.BtnHelpClick();
        return 0;
    }
    switch (msg) {
        case WM_COMMAND:
            // A WM_COMMAND with lParam 0 comes from a menu or an accelerator, not from a control.
            if (lParam == 0 && LOWORD(wParam) == kContextHelpId) {
                HelpOnFocus();
                return 0;
            }
            if (lParam == 0 && LOWORD(wParam) >= kFirstMenuId) {
                // Searches the items linearly by id. The form's own enabled flag is checked again,
                // so a disabled item does nothing even if the menu still shows it enabled.
                for (auto& [name, command] : menuItems_) {
                    if (command.id != LOWORD(wParam)) continue;
                    if (!command.item->enabled) return 0;
                    auto handler = command.handler;
                    Run([this, handler] { (form_.*handler)(); });
                    return 0;
                }
            }
            break;
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // Setting activePageIndex through Run lets the Also callback show the matching page,
            // so the tab and the form never disagree.
            if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
                const int index = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
                Run([this, index] { form_.PCon1.activePageIndex = index; });
                return 0;
            }
            break;
        }
        case WM_DESTROY:
            DestroyWindow(tooltip_);
            break;
        default:
            break;
    }
    return Window::OnMessage(msg, wParam, lParam);
}

}  // namespace quorvel::win32
