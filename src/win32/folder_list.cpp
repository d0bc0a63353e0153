/*
 * Shows a folder tree as an owner-drawn list box of indented lines, each with a folder glyph, the
 * open folder's glyph lifted and its line selected. Show rebuilds the lines from FolderListEntries
 * only when the folder or its subfolder names change. Draw paints a line whenever the owning
 * window gets WM_DRAWITEM for this list. A double click on a line, or Return, hands that line's
 * path to the moveTo callback, which may call Show in turn.
 */
#include "win32/folder_list.hpp"

#include <algorithm>

#include "win32/win_text.hpp"

namespace quorvel::win32 {

namespace {

// Item height, indent per depth level and glyph size, in unscaled pixels; every use goes through
// the window's Scale.
constexpr int kItemHeight = 18, kIndent = 10, kGlyph = 16;

// A folder glyph: a tab and a body, the body's lid lifted when open.
void DrawFolder(HDC dc, int x, int y, int size, bool open, COLORREF outline) {
    const int s = size;
    HPEN pen = CreatePen(PS_SOLID, 1, outline);
    HBRUSH body = CreateSolidBrush(RGB(240, 200, 90));
    HBRUSH lid = CreateSolidBrush(RGB(252, 224, 140));
    HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, body);
    // At size 16 the back runs from (1, 4) along the tab to (6, 4), steps down to (8, 6), crosses
    // to (14, 6) and drops to the bottom at row 13.
    POINT back[6] = {{x + 1, y + s / 4}, {x + s * 2 / 5, y + s / 4}, {x + s / 2, y + s * 3 / 8},
                     {x + s - 2, y + s * 3 / 8}, {x + s - 2, y + s - 3}, {x + 1, y + s - 3}};
    Polygon(dc, back, 6);
    SelectObject(dc, lid);
    if (open) {
        // An open folder's front is a leaning shape whose top starts a fifth of the size in, so
        // its lid looks lifted.
        POINT front[4] = {{x + s / 5, y + s / 2}, {x + s - 1, y + s / 2}, {x + s - 3, y + s - 3}, {x + 1, y + s - 3}};
        Polygon(dc, front, 4);
    } else {
        Rectangle(dc, x + 1, y + s / 2 - 1, x + s - 1, y + s - 2);
    }
    // The old objects go back before the new ones are deleted, since GDI objects should not be
    // deleted while selected.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(body);
    DeleteObject(lid);
}

}  // namespace

FolderList::FolderList(ViewWindow& window, HWND parent, const char* name,
                       std::function<void(const std::string&)> moveTo)
    : window_(window), moveTo_(std::move(moveTo)) {
    list_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                            0, 0, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    window.bind.Name(list_, name);
    // Drawn by the window that owns it; Return moves the tree rather than
    // pressing a button.
    window.OnMessages([this](UINT msg, WPARAM, LPARAM lParam, LRESULT& result) {
        // The owning window gets WM_DRAWITEM for this list's items; matching hwndItem leaves other
        // controls' items to other handlers.
        if (msg == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem == list_) {
            Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            result = TRUE;
            return true;
        }
        return false;
    });
    HookControl(list_, [this](HWND self, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        const auto activate = [&] { Activate(static_cast<int>(SendMessageW(self, LB_GETCURSEL, 0, 0))); };
        if (TakeReturnKey(msg, wParam, lParam, result, activate)) return true;
        switch (msg) {
            case WM_LBUTTONDBLCLK: {
                // The default handling runs first, so the list box has updated its selection
                // before the item under the point is read.
                result = DefSubclassProc(self, msg, wParam, lParam);
                const auto hit = static_cast<DWORD>(SendMessageW(self, LB_ITEMFROMPOINT, 0, lParam));
                // LB_ITEMFROMPOINT puts 1 in the high word when the point is outside the client
                // area, so only a double click on an item activates it.
                if (HIWORD(hit) == 0) Activate(LOWORD(hit));
                return true;
            }
            default:
                return false;
        }
    });
}

const std::string& FolderList::PathAt(int line) const {
    // Lines out of range get a reference to a static empty string, which stays valid after the
    // call.
    static const std::string none;
    if (line < 0 || static_cast<std::size_t>(line) >= entries_.size()) return none;
    return entries_[static_cast<std::size_t>(line)].path;
}

void FolderList::Activate(int line) {
    if (line < 0 || static_cast<std::size_t>(line) >= entries_.size()) return;
    const std::string path = entries_[static_cast<std::size_t>(line)].path;  // Show replaces the entries
    moveTo_(path);
}

void FolderList::Show(const FolderTree& tree) {
    // The height is set on every call, before the early return, so it follows the current scale
    // even when the tree is unchanged.
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, window_.bind.Scale(kItemHeight));
    // The key is the folder followed by each subfolder after a newline: folder root with
    // subfolders a and b gives root\na\nb. An equal key means nothing to rebuild, and the list's
    // selection and scroll stay as they are.
    std::string key = tree.folder;
    for (const auto& s : tree.subfolders) key += '\n' + s;
    if (key == shownKey_) return;
    shownKey_ = key;
    entries_ = FolderListEntries(tree);
    // Redraw is off while the list is emptied and refilled, then back on, and the whole list is
    // invalidated so it repaints once.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    int current = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(entries_[i].name).c_str()));
        if (entries_[i].open) current = static_cast<int>(i);
    }
    SendMessageW(list_, LB_SETCURSEL, current, 0);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

void FolderList::Draw(const DRAWITEMSTRUCT& item) const {
    // itemID is -1 when the list is empty and only its focus is drawn; there is no line to paint.
    if (item.itemID == static_cast<UINT>(-1)) return;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const Bindings& b = window_.bind;
    // A line with no entry is drawn at depth 0 with a closed folder.
    const FolderListEntry* entry = item.itemID < entries_.size() ? &entries_[item.itemID] : nullptr;
    const int depth = entry ? entry->depth : 0;
    // At 100% scale, depth 2 starts the glyph 2 + 10 * 2 = 22 pixels in.
    const int x = item.rcItem.left + b.Scale(2 + kIndent * depth);
    const int glyph = b.Scale(kGlyph);
    // Centres the glyph: an 18-pixel item and a 16-pixel glyph leave 1 pixel above it.
    const int top = item.rcItem.top + (item.rcItem.bottom - item.rcItem.top - glyph) / 2;
    DrawFolder(dc, x, top, glyph, entry && entry->open, RGB(120, 90, 20));
    const int length = static_cast<int>(SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0));
    // The buffer has room for the terminator LB_GETTEXT writes and is then cut back to the text's
    // length; a negative length gives empty text.
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    RECT r = item.rcItem;
    // The text starts 4 scaled pixels past the glyph.
    r.left = x + glyph + b.Scale(4);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace quorvel::win32
