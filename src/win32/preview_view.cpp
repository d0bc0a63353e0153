#include "win32/preview_view.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "win32/win_text.hpp"

namespace quorvel::win32 {

namespace {

constexpr wchar_t kFrameClass[] = L"QuorvelPreview";
constexpr wchar_t kCanvasClass[] = L"QuorvelPreviewCanvas";
constexpr int kColumnWidth = 210;  // the controls beside the drawing
constexpr int kMargin = 8;
constexpr int kResetId = 101, kCloseId = 102, kFirstTrackBarId = 200;
constexpr COLORREF kBackground = RGB(236, 240, 244);

COLORREF ColourOf(const Rgba& c) { return RGB(c.r, c.g, c.b); }

COLORREF Darker(const Rgba& c) { return RGB(c.r * 100 / 125, c.g * 100 / 125, c.b * 100 / 125); }

std::vector<POINT> PointsOf(const ScreenFace& face) {
    std::vector<POINT> points;
    points.reserve(face.points.size());
    for (const auto& p : face.points) points.push_back({static_cast<LONG>(p.x + 0.5), static_cast<LONG>(p.y + 0.5)});
    return points;
}

void Register(const wchar_t* name, WNDPROC proc, HBRUSH background) {
    WNDCLASSEXW c{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &c)) return;
    c.cbSize = sizeof(c);
    c.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    c.lpfnWndProc = proc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    c.hbrBackground = background;
    c.lpszClassName = name;
    c.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    RegisterClassExW(&c);
}

HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int id, HFONT font) {
    HWND w = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return w;
}

void SetText(HWND w, const std::string& text) {
    const std::wstring wide = ToWide(text);
    wchar_t shown[512];
    GetWindowTextW(w, shown, 512);
    if (wide != shown) SetWindowTextW(w, wide.c_str());
}

}  // namespace

PreviewView::PreviewView(TPreviewForm& form, HWND owner) : form_(form) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    Register(kFrameClass, FrameProc, GetSysColorBrush(COLOR_BTNFACE));
    Register(kCanvasClass, CanvasProc, nullptr);
    window_ = CreateWindowExW(0, kFrameClass, ToWide(form.caption).c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner, nullptr, GetModuleHandleW(nullptr), this);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    LOGFONTW lf = metrics.lfMessageFont;
    lf.lfHeight = -Scaled(12);
    font_ = CreateFontIndirectW(&lf);
    lf.lfWeight = FW_BOLD;
    wcscpy(lf.lfFaceName, L"Courier New");
    boldFont_ = CreateFontIndirectW(&lf);

    canvas_ = CreateWindowExW(WS_EX_CLIENTEDGE, kCanvasClass, L"img", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 10, 10,
                              window_, nullptr, GetModuleHandleW(nullptr), this);
    heading_ = Child(window_, L"STATIC", L"Variables the model reads:", 0, 0, font_);
    instructionHeading_ = Child(window_, L"STATIC", L"Clicked face drawn at:", 0, 0, font_);
    lblInstruction_ = Child(window_, L"STATIC", L"", SS_NOPREFIX, 0, boldFont_);
    lblStatus_ = Child(window_, L"STATIC", L"", SS_NOPREFIX, 0, font_);
    btnReset_ = Child(window_, L"BUTTON", L"&Reset View", BS_PUSHBUTTON | WS_TABSTOP, kResetId, font_);
    btnClose_ = Child(window_, L"BUTTON", L"&Close", BS_PUSHBUTTON | WS_TABSTOP, kCloseId, font_);

    // The drawing area as the form sizes it, the column beside it.
    RECT frame{0, 0, Scaled(form.imgWidth + kColumnWidth + 3 * kMargin), Scaled(form.imgHeight + 2 * kMargin)};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

PreviewView::~PreviewView() {
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
    if (boldFont_) DeleteObject(boldFont_);
}

int PreviewView::Scaled(int pixels) const {
    HDC dc = GetDC(window_);
    const int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSX) : 96;
    if (dc) ReleaseDC(window_, dc);
    return MulDiv(pixels, dpi > 0 ? dpi : 96, 96);
}

HWND PreviewView::Find(const std::string& name) const {
    if (name == "img") return canvas_;
    if (name == "btnReset") return btnReset_;
    if (name == "btnClose") return btnClose_;
    if (name == "lblInstruction") return lblInstruction_;
    if (name == "lblStatus") return lblStatus_;
    const std::string track = "tbVariable", label = "lblVariable";
    for (const auto& [prefix, list] : {std::pair{track, &trackBars_}, std::pair{label, &trackLabels_}}) {
        if (name.compare(0, prefix.size(), prefix) != 0 || name.size() == prefix.size()) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return nullptr;
        const std::size_t i = std::stoul(digits);
        return i < list->size() ? (*list)[i] : nullptr;
    }
    return nullptr;
}

void PreviewView::BuildTrackBars() {
    std::vector<std::string> names;
    for (const auto& c : form_.tbVariables) names.push_back(c.caption);
    if (names == shownVariables_ && trackBars_.size() == names.size()) return;
    for (HWND w : trackBars_) DestroyWindow(w);
    for (HWND w : trackLabels_) DestroyWindow(w);
    trackBars_.clear();
    trackLabels_.clear();
    for (std::size_t i = 0; i < form_.tbVariables.size(); ++i) {
        trackLabels_.push_back(Child(window_, L"STATIC", L"", SS_NOPREFIX, 0, font_));
        trackBars_.push_back(Child(window_, TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP,
                                   kFirstTrackBarId + static_cast<int>(i), font_));
    }
    shownVariables_ = names;
    Layout();
}

void PreviewView::Layout() {
    RECT client;
    GetClientRect(window_, &client);
    const int margin = Scaled(kMargin), column = Scaled(kColumnWidth);
    const int x = std::max<int>(client.right - margin - column, margin);
    MoveWindow(canvas_, margin, margin, std::max<int>(x - 2 * margin, 1),
               std::max<int>(client.bottom - 2 * margin, 1), TRUE);
    int y = margin;
    auto place = [&](HWND w, int height) {
        MoveWindow(w, x, y, column, Scaled(height), TRUE);
        y += Scaled(height);
    };
    place(heading_, 18);
    for (std::size_t i = 0; i < trackBars_.size(); ++i) {
        place(trackLabels_[i], 16);
        place(trackBars_[i], 28);
    }
    // The labels and buttons stand at the bottom of the column.
    y = std::max<int>(y + margin, client.bottom - margin - Scaled(18 + 18 + 36 + 2 * 30 + 8));
    place(instructionHeading_, 18);
    place(lblInstruction_, 18);
    place(lblStatus_, 36);
    place(btnReset_, 30);
    y += Scaled(4);
    place(btnClose_, 30);
}

void PreviewView::Refresh() {
    refreshing_ = true;
    SetText(window_, form_.caption);
    BuildTrackBars();
    for (std::size_t i = 0; i < trackBars_.size(); ++i) {
        const TVariableControl& c = form_.tbVariables[i];
        SendMessageW(trackBars_[i], TBM_SETRANGEMIN, FALSE, c.minimum);
        SendMessageW(trackBars_[i], TBM_SETRANGEMAX, FALSE, c.maximum);
        SendMessageW(trackBars_[i], TBM_SETPOS, TRUE, c.position);
        SetText(trackLabels_[i], c.caption + " = " + std::to_string(c.position));
    }
    SetText(lblInstruction_, form_.lblInstruction.empty() ? "(none)" : form_.lblInstruction);
    SetText(lblStatus_, form_.lblStatus);
    refreshing_ = false;
    const bool shown = IsWindowVisible(window_);
    if (form_.visible && !shown) ShowWindow(window_, SW_SHOWNORMAL);
    if (!form_.visible && shown) ShowWindow(window_, SW_HIDE);
    InvalidateRect(canvas_, nullptr, FALSE);
}

void PreviewView::CloseWindow() {
    form_.FormClose();
    Refresh();
}

void PreviewView::Paint(HDC dc, const RECT& area) const {
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(dc, &area, background);
    DeleteObject(background);
    const Picture& picture = form_.picture;
    for (const ScreenFace& face : picture.faces) {
        const auto points = PointsOf(face);
        if (points.size() < 2) continue;
        HPEN pen = CreatePen(PS_SOLID, 1, Darker(face.fill));
        HBRUSH brush = CreateSolidBrush(ColourOf(face.fill));
        HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    }
    for (const ScreenLine& line : picture.lines) {
        HPEN pen = CreatePen(PS_SOLID, 1, ColourOf(line.colour));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, static_cast<int>(line.from.x + 0.5), static_cast<int>(line.from.y + 0.5), nullptr);
        LineTo(dc, static_cast<int>(line.to.x + 0.5), static_cast<int>(line.to.y + 0.5));
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    for (const ScreenDot& dot : picture.dots) {
        HBRUSH brush = CreateSolidBrush(ColourOf(dot.colour));
        HGDIOBJ old = SelectObject(dc, brush);
        const int x = static_cast<int>(dot.at.x + 0.5), y = static_cast<int>(dot.at.y + 0.5);
        Ellipse(dc, x - 2, y - 2, x + 3, y + 3);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    SelectObject(dc, oldPen);
    if (form_.selectedFace && *form_.selectedFace < picture.faces.size()) {
        const auto points = PointsOf(picture.faces[*form_.selectedFace]);
        HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 40, 160));
        HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 40, 160));
        HGDIOBJ p = SelectObject(dc, pen), b = SelectObject(dc, hatch);
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        SetBkMode(dc, oldMode);
        SelectObject(dc, p);
        SelectObject(dc, b);
        DeleteObject(pen);
        DeleteObject(hatch);
    }
}

LRESULT CALLBACK PreviewView::FrameProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NCCREATE) {
        auto* view = static_cast<PreviewView*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        SetWindowLongPtrW(w, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        view->window_ = w;
    }
    auto* view = reinterpret_cast<PreviewView*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    return view ? view->OnFrame(message, wp, lp) : DefWindowProcW(w, message, wp, lp);
}

LRESULT CALLBACK PreviewView::CanvasProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(w, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* view = reinterpret_cast<PreviewView*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (!view || !view->canvas_) return DefWindowProcW(w, message, wp, lp);
    return view->OnCanvas(message, wp, lp);
}

LRESULT PreviewView::OnFrame(UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_SIZE:
        if (canvas_) Layout();
        return 0;
    case WM_COMMAND:
        if (LOWORD(wp) == kResetId && HIWORD(wp) == BN_CLICKED) {
            form_.btnResetClick();
            Refresh();
            return 0;
        }
        if ((LOWORD(wp) == kCloseId && HIWORD(wp) == BN_CLICKED) || LOWORD(wp) == IDCANCEL) {
            CloseWindow();
            return 0;
        }
        break;
    case WM_HSCROLL: {
        if (refreshing_) return 0;
        const auto it = std::find(trackBars_.begin(), trackBars_.end(), reinterpret_cast<HWND>(lp));
        if (it == trackBars_.end()) break;
        const auto position = static_cast<std::int32_t>(SendMessageW(*it, TBM_GETPOS, 0, 0));
        const auto index = static_cast<std::size_t>(it - trackBars_.begin());
        if (form_.tbVariables[index].position == position) return 0;
        form_.tbVariableChange(index, position);
        Refresh();
        return 0;
    }
    case WM_MOUSEWHEEL:  // wherever the pointer is, the wheel zooms the drawing
        return OnCanvas(message, wp, lp);
    case WM_CTLCOLORSTATIC:
        if (reinterpret_cast<HWND>(lp) == lblInstruction_) {
            SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        break;
    case WM_CLOSE:
        CloseWindow();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wp, lp);
}

LRESULT PreviewView::OnCanvas(UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_SIZE:
        form_.FormResize(LOWORD(lp), HIWORD(lp));
        InvalidateRect(canvas_, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted whole, off screen first
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(canvas_, &ps);
        RECT area;
        GetClientRect(canvas_, &area);
        HDC buffer = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<int>(area.right, 1), std::max<int>(area.bottom, 1));
        HGDIOBJ old = SelectObject(buffer, bitmap);
        Paint(buffer, area);
        BitBlt(dc, 0, 0, area.right, area.bottom, buffer, 0, 0, SRCCOPY);
        SelectObject(buffer, old);
        DeleteObject(bitmap);
        DeleteDC(buffer);
        EndPaint(canvas_, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetFocus(canvas_);
        SetCapture(canvas_);
        form_.imgMouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        Refresh();
        return 0;
    case WM_MOUSEMOVE:
        if (!(wp & MK_LBUTTON)) return 0;
        form_.imgMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), true);
        Refresh();
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == canvas_) ReleaseCapture();
        form_.imgMouseUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        Refresh();
        return 0;
    case WM_MOUSEWHEEL: {
        const int steps = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
        if (steps == 0) return 0;
        form_.imgMouseWheel(steps);
        Refresh();
        return 0;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wp == VK_ESCAPE) {
            CloseWindow();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(canvas_, message, wp, lp);
}

}  // namespace quorvel::win32
