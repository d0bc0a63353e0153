/*
 * Shows TPreviewForm as a resizable window: a canvas on the left, and a column on the right with
 * one track bar per model variable, the clicked face, a comparison count and legend, a status line
 * and two buttons. Mouse, wheel and track bar input go to the form's handlers, then Refresh copies
 * the form's fields into the controls and invalidates the canvas. The canvas paints the form's
 * picture double-buffered. In comparing mode it paints old and new halves side by side with faces
 * tinted by their change. FollowPreview creates the view once the form is visible and refreshes it
 * after that.
 */
#include "win32/preview_view.hpp"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "win32/gdi_tools.hpp"
#include "win32/win_text.hpp"

namespace quorvel::win32 {

namespace {

constexpr wchar_t kCanvasClass[] = L"QuorvelPreviewCanvas";
constexpr int kColumnWidth = 210;  // the controls beside the drawing
constexpr int kMargin = 8;
// Ids for WM_COMMAND. Track bars take ids from 200 upward, but WM_HSCROLL finds a bar by its
// handle.
constexpr int kResetId = 101, kCloseId = 102, kFirstTrackBarId = 200;
constexpr COLORREF kBackground = RGB(236, 240, 244);
constexpr COLORREF kSelection = RGB(255, 40, 160);

// Any alpha in the colour is dropped.
COLORREF ColourOf(const Rgba& c) { return RGB(c.r, c.g, c.b); }

// The marks of a comparison: a changed face in its colour, shaded as its
// own colour was; an unchanged one paled, so that the changes stand out.
constexpr COLORREF kAdded = RGB(30, 170, 60), kRemoved = RGB(215, 40, 40), kMoved = RGB(240, 150, 0);
constexpr COLORREF kFormer = RGB(185, 115, 0);  // where a moved or removed face was
constexpr int kComparingWidth = 1120;           // two drawings side by side want the room of two

// A share of 0 gives a and a share of 1 gives b, with each channel rounded. For example, red 200
// mixed 0.2 toward black gives 200 × 0.8 + 0.5 = 160.5, which becomes 160.
COLORREF Mix(COLORREF a, COLORREF b, double share) {
    auto part = [share](int x, int y) { return static_cast<int>(x * (1 - share) + y * share + 0.5); };
    return RGB(part(GetRValue(a), GetRValue(b)), part(GetGValue(a), GetGValue(b)), part(GetBValue(a), GetBValue(b)));
}

// Scales each channel by percent and caps it at 255. Above 100 lightens and below darkens; 130
// percent of 200 gives 255.
COLORREF Lighter(COLORREF c, int percent) {
    auto part = [percent](int x) { return std::min(255, x * percent / 100); };
    return RGB(part(GetRValue(c)), part(GetGValue(c)), part(GetBValue(c)));
}

// light is (max + min) / 510, the face's lightness from 0 to 1. The mark colour is mixed 15
// percent toward the face's own colour, then scaled from 70 to 130 percent by that lightness. For
// a white face and kAdded, the mix gives (64, 183, 89) and 130 percent gives (83, 237, 115).
COLORREF MarkedFill(const ScreenFace& face, FaceChange change) {
    const COLORREF own = RGB(face.fill.r, face.fill.g, face.fill.b);
    const int brightest = std::max({face.fill.r, face.fill.g, face.fill.b});
    const int darkest = std::min({face.fill.r, face.fill.g, face.fill.b});
    const double light = (brightest + darkest) / 510.0;
    auto tinted = [&](COLORREF mark) { return Lighter(Mix(mark, own, 0.15), static_cast<int>(70 + 60 * light)); };
    switch (change) {
        case FaceChange::Same: return Mix(own, kBackground, 0.45);
        case FaceChange::Added: return tinted(kAdded);
        case FaceChange::Removed: return tinted(kRemoved);
        case FaceChange::Moved: return tinted(kMoved);
    }
    // Reached only for a change value outside the four cases above.
    return own;
}

std::vector<POINT> PointsOf(const ScreenFace& face) {
    std::vector<POINT> points;
    points.reserve(face.points.size());
    // Each coordinate is rounded by adding 0.5 and truncating.
    for (const auto& p : face.points) points.push_back({static_cast<LONG>(p.x + 0.5), static_cast<LONG>(p.y + 0.5)});
    return points;
}

// The static local registers the class once per process. Later calls, even with another procedure,
// change nothing. CS_DBLCLKS lets the canvas receive double clicks.
void RegisterCanvas(WNDPROC proc) {
    static const ATOM atom = [proc] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.style = CS_DBLCLKS;
        c.lpfnWndProc = proc;
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_SIZEALL);
        c.lpszClassName = kCanvasClass;
        return RegisterClassExW(&c);
    }();
    (void)atom;
}

}  // namespace

PreviewView::PreviewView(TPreviewForm& form, HWND owner) : form_(form) {
    RegisterCanvas(CanvasProc);
    // The width is the image plus the column plus three margins (left, between, right). An image
    // 400 wide gives 400 + 210 + 24 = 634.
    const int width = form.imgWidth + kColumnWidth + 3 * kMargin, height = form.imgHeight + 2 * kMargin;
    Create("TPreviewForm", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, owner, width, height);
    // this is passed as the creation parameter. CanvasProc stores it in GWLP_USERDATA on
    // WM_NCCREATE.
    canvas_ = CreateWindowExW(WS_EX_CLIENTEDGE, kCanvasClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0,
                              Handle(), nullptr, GetModuleHandleW(nullptr), this);
    bind.Name(canvas_, "img");
    heading_ = Child(L"STATIC", L"Variables the model reads:", SS_LEFT, 0, "lblVariables");
    instructionHeading_ = Child(L"STATIC", L"Clicked face drawn at:", SS_LEFT, 0, "lblClicked");
    lblInstruction_ = Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, "lblInstruction");
    lblChanges_ = Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, "lblChanges");
    legend_ = Child(L"STATIC", L"", SS_OWNERDRAW, 0, "legend");
    ShowWindow(lblChanges_, SW_HIDE);  // while comparing only
    ShowWindow(legend_, SW_HIDE);
    lblStatus_ = Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, "lblStatus");
    btnReset_ = Child(L"BUTTON", L"&Reset View", BS_PUSHBUTTON | WS_TABSTOP, kResetId, "btnReset");
    btnClose_ = Child(L"BUTTON", L"&Close", BS_PUSHBUTTON | WS_TABSTOP, kCloseId, "btnClose");
    // The instruction label gets a bold Courier New font built from the binding's font.
    LOGFONTW face{};
    GetObjectW(bind.Font(), sizeof face, &face);
    face.lfWeight = FW_BOLD;
    lstrcpynW(face.lfFaceName, L"Courier New", LF_FACESIZE);
    boldFont_ = CreateFontIndirectW(&face);
    SendMessageW(lblInstruction_, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    // The LOGFONT is read again, so the changes font keeps the binding's own face name instead of
    // Courier New.
    GetObjectW(bind.Font(), sizeof face, &face);
    face.lfWeight = FW_BOLD;
    changesFont_ = CreateFontIndirectW(&face);
    SendMessageW(lblChanges_, WM_SETFONT, reinterpret_cast<WPARAM>(changesFont_), FALSE);
    Layout();
}

PreviewView::~PreviewView() {
    // The drawing area goes first: it reaches into this view while it lives.
    if (canvas_) {
        // canvas_ is cleared before DestroyWindow. CanvasProc's check then sends the canvas's last
        // messages to DefWindowProcW rather than into this half-destroyed view.
        HWND canvas = canvas_;
        canvas_ = nullptr;
        DestroyWindow(canvas);
    }
    if (Handle()) DestroyWindow(Handle());
    // The fonts are deleted only after the window and its labels that use them are gone.
    if (boldFont_) DeleteObject(boldFont_);
    if (changesFont_) DeleteObject(changesFont_);
}

HWND PreviewView::Child(const wchar_t* cls, const wchar_t* text, DWORD style, int id, const std::string& name) {
    // The id goes in the HMENU slot, as child windows take it. The size is zero until Layout
    // places the control.
    HWND w = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, Handle(),
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    bind.Name(w, name.c_str());
    return w;
}

void PreviewView::BuildTrackBars() {
    std::vector<std::string> names;
    for (const auto& c : form_.tbVariables) names.push_back(c.caption);
    // The bars are rebuilt only when the list of captions changes. With the same captions the
    // existing controls and their positions stay.
    if (names == shownVariables_ && trackBars_.size() == names.size()) return;
    for (HWND w : trackBars_) DestroyWindow(w);
    for (HWND w : trackLabels_) DestroyWindow(w);
    trackBars_.clear();
    trackLabels_.clear();
    for (std::size_t i = 0; i < form_.tbVariables.size(); ++i) {
        const std::string n = std::to_string(i);
        trackLabels_.push_back(Child(L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, "lblVariable" + n));
        trackBars_.push_back(Child(TRACKBAR_CLASSW, L"", TBS_HORZ | TBS_BOTTOM | WS_TABSTOP,
                                   kFirstTrackBarId + static_cast<int>(i), "tbVariable" + n));
    }
    shownVariables_ = names;
    // Layout gives the new labels and bars their places in the column.
    Layout();
}

void PreviewView::Layout() {
    // The guard covers size messages that arrive while the main window is created and before
    // canvas_ exists, and those after the destructor clears canvas_.
    if (!canvas_) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    const int margin = bind.Scale(kMargin), column = bind.Scale(kColumnWidth);
    // x is the column's left edge, kept at least two margins from the window's left. With margin 8
    // and column 210, a client 634 wide gives x = 416.
    const int x = std::max<int>(client.right - margin - column, 2 * margin);
    const auto place = [&](HWND w, int& y, int height) {
        SetWindowPos(w, nullptr, x, y, column, bind.Scale(height), SWP_NOZORDER | SWP_NOACTIVATE);
        y += bind.Scale(height);
    };
    // The canvas fills everything left of the column inside the margins, with a floor of 1 by 1.
    SetWindowPos(canvas_, nullptr, margin, margin, std::max<int>(x - 2 * margin, 1),
                 std::max<int>(client.bottom - 2 * margin, 1), SWP_NOZORDER | SWP_NOACTIVATE);
    int y = margin;
    place(heading_, y, 18);
    for (std::size_t i = 0; i < trackBars_.size(); ++i) {
        place(trackLabels_[i], y, 16);
        place(trackBars_[i], y, 30);
    }
    // The clicked face, a comparison's count and legend, the state of the
    // walk and the buttons stand at the bottom of the column.
    const int comparing = form_.comparing ? 36 + 4 * 16 + 4 : 0;
    // The bottom block is 18 + 18 + 36 + 30 + 4 + 30 = 136 units, or 240 when comparing. It is
    // pinned to the bottom edge unless that would overlap the track bars, and then it starts one
    // margin below them.
    int bottom = std::max<int>(y + margin,
                               client.bottom - margin - bind.Scale(18 + 18 + comparing + 36 + 30 + 4 + 30));
    place(instructionHeading_, bottom, 18);
    place(lblInstruction_, bottom, 18);
    if (form_.comparing) {
        place(lblChanges_, bottom, 36);
        place(legend_, bottom, 4 * 16 + 4);
    }
    place(lblStatus_, bottom, 36);
    place(btnReset_, bottom, 30);
    bottom += bind.Scale(4);
    place(btnClose_, bottom, 30);
}

void PreviewView::Refresh() {
    if (!Handle()) return;
    // While refreshing_ is set, any WM_HSCROLL is ignored, so positions being set here are not
    // reported back to the form.
    refreshing_ = true;
    SetControlText(Handle(), ToWide(form_.caption));
    BuildTrackBars();
    for (std::size_t i = 0; i < trackBars_.size(); ++i) {
        const TVariableControl& c = form_.tbVariables[i];
        SendMessageW(trackBars_[i], TBM_SETRANGEMIN, FALSE, c.minimum);
        SendMessageW(trackBars_[i], TBM_SETRANGEMAX, FALSE, c.maximum);
        // The page size is an eighth of the range, at least 1; a range of 0 to 100 gives 12.
        SendMessageW(trackBars_[i], TBM_SETPAGESIZE, 0, std::max<LPARAM>((c.maximum - c.minimum) / 8, 1));
        // The position is written only when it differs, so a bar the person is dragging is not
        // reset.
        if (SendMessageW(trackBars_[i], TBM_GETPOS, 0, 0) != c.position)
            SendMessageW(trackBars_[i], TBM_SETPOS, TRUE, c.position);
        SetControlText(trackLabels_[i], ToWide(c.caption + " = " + std::to_string(c.position)));
    }
    SetControlText(lblInstruction_, ToWide(form_.lblInstruction.empty() ? "(none)" : form_.lblInstruction));
    SetControlText(lblStatus_, ToWide(form_.lblStatus));
    SetControlText(lblChanges_, ToWide(form_.lblChanges));
    // Runs only when comparing switches on or off. It shows or hides the extra controls and lays
    // out the column again.
    if (form_.comparing != shownComparing_) {
        ShowWindow(lblChanges_, form_.comparing ? SW_SHOWNA : SW_HIDE);
        ShowWindow(legend_, form_.comparing ? SW_SHOWNA : SW_HIDE);
        // Two drawings side by side want the room of two.
        RECT frame{};
        GetWindowRect(Handle(), &frame);
        // The width is capped at the maximized width less 16. The window only grows for comparing
        // and is not shrunk back when comparing ends.
        const int wide = std::min(bind.Scale(kComparingWidth), GetSystemMetrics(SM_CXMAXIMIZED) - 16);
        if (form_.comparing && frame.right - frame.left < wide)
            SetWindowPos(Handle(), nullptr, 0, 0, wide, frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        shownComparing_ = form_.comparing;
        Layout();
    }
    refreshing_ = false;
    const bool shown = IsWindowVisible(Handle()) != FALSE;
    if (form_.visible && !shown) ShowWindow(Handle(), SW_SHOWNORMAL);
    if (!form_.visible && shown) ShowWindow(Handle(), SW_HIDE);
    // The canvas is invalidated without erasing on every refresh, since WM_PAINT covers it whole.
    InvalidateRect(canvas_, nullptr, FALSE);
}

// The close box and the Close button both come here. The form decides, and Refresh then hides the
// window if the form is no longer visible.
void PreviewView::OnClose() {
    form_.FormClose();
    Refresh();
}

namespace {

// Faces are drawn in list order, so later ones cover earlier ones. The outline is the fill 20
// percent toward black. A face past the end of changes keeps its own colour.
void PaintFaces(HDC dc, const Picture& picture, const std::vector<FaceChange>* changes) {
    for (std::size_t i = 0; i < picture.faces.size(); ++i) {  // far to near, as the form orders them
        const ScreenFace& face = picture.faces[i];
        const auto points = PointsOf(face);
        if (points.size() < 2) continue;
        const COLORREF fill = changes && i < changes->size() ? MarkedFill(face, (*changes)[i]) : ColourOf(face.fill);
        GdiTools t(dc, CreatePen(PS_SOLID, 1, Mix(fill, RGB(0, 0, 0), 0.2)), CreateSolidBrush(fill));
        Polygon(dc, points.data(), static_cast<int>(points.size()));
    }
    for (const ScreenLine& line : picture.lines) {
        GdiTools t(dc, CreatePen(PS_SOLID, 1, ColourOf(line.colour)), CreateSolidBrush(ColourOf(line.colour)));
        MoveToEx(dc, static_cast<int>(line.from.x + 0.5), static_cast<int>(line.from.y + 0.5), nullptr);
        LineTo(dc, static_cast<int>(line.to.x + 0.5), static_cast<int>(line.to.y + 0.5));
    }
    for (const ScreenDot& dot : picture.dots) {
        GdiTools t(dc, CreatePen(PS_NULL, 0, 0), CreateSolidBrush(ColourOf(dot.colour)));
        const int x = static_cast<int>(dot.at.x + 0.5), y = static_cast<int>(dot.at.y + 0.5);
        // Ellipse leaves out the right and bottom edges, so the dot fills a 5 by 5 box centred on
        // the point.
        Ellipse(dc, x - 2, y - 2, x + 3, y + 3);
    }
}

void PaintSelection(HDC dc, const Picture& picture, std::optional<std::size_t> face) {
    if (!face || *face >= picture.faces.size()) return;
    const auto points = PointsOf(picture.faces[*face]);
    // A 3-pixel outline with a cross hatch marks the face. The transparent mode lets the face
    // underneath show between the hatch lines.
    GdiTools t(dc, CreatePen(PS_SOLID, 3, kSelection), CreateHatchBrush(HS_DIAGCROSS, kSelection));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    Polygon(dc, points.data(), static_cast<int>(points.size()));
    SetBkMode(dc, oldMode);
}

void PaintSwatch(HDC dc, RECT box, COLORREF colour, bool dashed) {
    // A dashed swatch is a dotted outline with no fill. A solid swatch is filled, with an outline
    // 30 percent toward black.
    GdiTools t(dc, CreatePen(dashed ? PS_DOT : PS_SOLID, 1, dashed ? colour : Mix(colour, RGB(0, 0, 0), 0.3)),
            dashed ? static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)) : CreateSolidBrush(colour));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
}

}  // namespace

void PreviewView::Paint(HDC dc, const RECT& area) const {
    HBRUSH background = CreateSolidBrush(kBackground);
    FillRect(dc, &area, background);
    DeleteObject(background);
    if (!form_.comparing) {
        PaintFaces(dc, form_.picture, nullptr);
        PaintSelection(dc, form_.picture, form_.selectedFace);
        return;
    }
    // The model's code on the left, the new code on the right, and over the
    // new code the outlines of the faces it moved or removed, where they
    // were. Each half keeps to its own side, however close the camera comes.
    const int half = area.right / 2;
    // SaveDC and RestoreDC undo each half's clip. Otherwise the second clip would intersect the
    // first and leave nothing to draw.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 0, 0, half, area.bottom);
    PaintFaces(dc, form_.oldPicture, &form_.oldFaceChanges);
    PaintSelection(dc, form_.oldPicture, form_.selectedOldFace);
    RestoreDC(dc, saved);
    const int savedNew = SaveDC(dc);
    IntersectClipRect(dc, half, 0, area.right, area.bottom);
    PaintFaces(dc, form_.picture, &form_.faceChanges);
    for (const ScreenFace& former : form_.formerFaces) {
        const auto points = PointsOf(former);
        if (points.size() < 2) continue;
        GdiTools t(dc, CreatePen(PS_DOT, 1, kFormer), static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        Polygon(dc, points.data(), static_cast<int>(points.size()));
        SetBkMode(dc, oldMode);
    }
    PaintSelection(dc, form_.picture, form_.selectedFace);
    RestoreDC(dc, savedNew);
    {
        // The divider is drawn after the clip is restored, so it can cross both halves.
        GdiTools t(dc, CreatePen(PS_SOLID, 1, RGB(150, 156, 164)), static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
        MoveToEx(dc, half, 0, nullptr);
        LineTo(dc, half, area.bottom);
    }
    LOGFONTW face{};
    GetObjectW(const_cast<Bindings&>(bind).Font(), sizeof face, &face);
    face.lfWeight = FW_BOLD;
    // The bold heading font is created on each comparing paint and deleted before returning.
    HFONT bold = CreateFontIndirectW(&face);
    HGDIOBJ oldFont = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(40, 44, 52));
    RECT left{8, 6, half - 8, 26}, right{half + 8, 6, area.right - 8, 26};
    const std::wstring oldHeading = ToWide(form_.lblOldHeading), newHeading = ToWide(form_.lblNewHeading);
    DrawTextW(dc, oldHeading.c_str(), -1, &left, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    DrawTextW(dc, newHeading.c_str(), -1, &right, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, oldFont);
    DeleteObject(bold);
}

void PreviewView::PaintLegend(const DRAWITEMSTRUCT& item) const {
    struct Row {
        COLORREF colour;
        bool dashed;
        const wchar_t* text;
    } const rows[] = {{kAdded, false, L"added (new code only)"},
                      {kRemoved, false, L"removed (model now only)"},
                      {kMoved, false, L"moved"},
                      {kFormer, true, L"where it was"}};
    HDC dc = item.hDC;
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    HGDIOBJ oldFont = SelectObject(dc, const_cast<Bindings&>(bind).Font());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // Rows are 16 scaled units apart, with a 16-unit swatch at the left and the text starting at
    // 22.
    const int line = bind.Scale(16);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const int top = item.rcItem.top + static_cast<int>(i) * line;
        PaintSwatch(dc, RECT{0, top + bind.Scale(2), bind.Scale(16), top + bind.Scale(14)}, rows[i].colour,
                    rows[i].dashed);
        RECT text{bind.Scale(22), top, item.rcItem.right, top + line};
        DrawTextW(dc, rows[i].text, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, oldFont);
}

LRESULT CALLBACK PreviewView::CanvasProc(HWND w, UINT message, WPARAM wp, LPARAM lp) {
    // WM_NCCREATE is the first message that carries lpCreateParams. canvas_ is set only after
    // CreateWindowExW returns, so every creation message goes to DefWindowProcW, including any
    // early WM_SIZE, which never reaches FormResize.
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(w, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* view = reinterpret_cast<PreviewView*>(GetWindowLongPtrW(w, GWLP_USERDATA));
    if (!view || view->canvas_ != w) return DefWindowProcW(w, message, wp, lp);
    return view->OnCanvas(message, wp, lp);
}

LRESULT PreviewView::OnMessage(UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_SIZE:
            Layout();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lp);
            // The window cannot be dragged narrower than the column plus 240 or shorter than 320,
            // both scaled.
            limits->ptMinTrackSize = {bind.Scale(kColumnWidth + 240), bind.Scale(320)};
            return 0;
        }
        case WM_COMMAND:
            if (HIWORD(wp) == BN_CLICKED && LOWORD(wp) == kResetId) {
                form_.btnResetClick();
                Refresh();
                return 0;
            }
            if (HIWORD(wp) == BN_CLICKED && LOWORD(wp) == kCloseId) {
                OnClose();
                return 0;
            }
            break;
        case WM_HSCROLL: {
            if (refreshing_) return 0;
            const auto it = std::find(trackBars_.begin(), trackBars_.end(), reinterpret_cast<HWND>(lp));
            if (it == trackBars_.end()) break;
            const auto index = static_cast<std::size_t>(it - trackBars_.begin());
            const auto position = static_cast<std::int32_t>(SendMessageW(*it, TBM_GETPOS, 0, 0));
            // The index is checked against the form's list, and the form is told only when the
            // position really changed.
            if (index < form_.tbVariables.size() && form_.tbVariables[index].position != position) {
                form_.tbVariableChange(index, position);
                Refresh();
            }
            return 0;
        }
        case WM_MOUSEWHEEL:  // wherever the pointer is, the wheel zooms the drawing
            return OnCanvas(message, wp, lp);
        case WM_DRAWITEM:
            // The legend is SS_OWNERDRAW, so its drawing request arrives here at the parent.
            if (reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->hwndItem != legend_) break;
            PaintLegend(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lp) == lblInstruction_) {
                SetTextColor(reinterpret_cast<HDC>(wp), RGB(120, 0, 70));
                SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            }
            break;
        default:
            break;
    }
    return Window::OnMessage(message, wp, lp);
}

LRESULT PreviewView::OnCanvas(UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
        case WM_SIZE:
            // LOWORD and HIWORD of lp are the canvas's new client width and height.
            form_.FormResize(LOWORD(lp), HIWORD(lp));
            InvalidateRect(canvas_, nullptr, FALSE);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // painted whole, off the screen first
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(canvas_, &ps);
            RECT area{};
            GetClientRect(canvas_, &area);
            // The picture is drawn into a memory bitmap and copied in one BitBlt, so the canvas
            // never shows half a frame. The bitmap is made compatible with the screen DC, since a
            // new memory DC holds only a monochrome bitmap.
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
        case WM_PRINTCLIENT: {  // a picture of the window, taken whole
            RECT area{};
            GetClientRect(canvas_, &area);
            Paint(reinterpret_cast<HDC>(wp), area);
            return 0;
        }
        case WM_LBUTTONDOWN:
            SetFocus(canvas_);
            // Capture keeps the moves and the button release coming to the canvas while the
            // pointer is outside it.
            SetCapture(canvas_);
            form_.imgMouseDown(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            Refresh();
            return 0;
        case WM_MOUSEMOVE:
            form_.imgMouseMove(GET_X_LPARAM(lp), GET_Y_LPARAM(lp), (wp & MK_LBUTTON) != 0);
            // Plain hovering updates the form without a refresh; only a drag refreshes.
            if (wp & MK_LBUTTON) Refresh();
            return 0;
        case WM_LBUTTONUP:
            if (GetCapture() == canvas_) ReleaseCapture();
            form_.imgMouseUp(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
            Refresh();
            return 0;
        case WM_MOUSEWHEEL: {
            // Steps are whole notches of 120. A finer wheel's delta of 60 gives 0 and is dropped.
            const int steps = GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA;
            if (steps == 0) return 0;
            form_.imgMouseWheel(steps);
            Refresh();
            return 0;
        }
        case WM_GETDLGCODE:
            // The canvas asks for the arrow keys, so a dialog-style key handler does not take them
            // as focus moves.
            return DLGC_WANTARROWS;
        default:
            break;
    }
    return DefWindowProcW(canvas_, message, wp, lp);
}

void FollowPreview(std::unique_ptr<PreviewView>& view, TPreviewForm& form, HWND owner, bool ownerClosed) {
    // When the owner closes, a visible preview is closed with it. The view is created the first
    // time the form is visible, then kept and refreshed so Refresh can hide or show it.
    if (ownerClosed && form.visible) form.FormClose();
    if (form.visible && !view) view = std::make_unique<PreviewView>(form, owner);
    if (view) view->Refresh();
}

}  // namespace quorvel::win32
