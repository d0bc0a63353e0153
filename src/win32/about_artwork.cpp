/*
 * Paints the about box's artwork and badge into 32-bit top-down device-independent bitmaps that
 * the caller receives. Canvas makes the bitmap and a memory DC with it selected, frees both if
 * painting stops early, and through Release deselects it and hands the bitmap over. The artwork
 * fills the sky row by row from SkyAt and draws the runway and its dashed centre line with GDI. It
 * then flushes GDI and lightens the sky grid straight in the pixels through Blend, and draws the
 * aircraft and the title text over that. The badge draws the same aircraft at a smaller scale
 * beside its label.
 */
#include "win32/about_artwork.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>

#include "win32/gdi_tools.hpp"

namespace quorvel::win32 {

namespace {

// Owns a DIB section and a memory DC to paint it through; copying is deleted so that one object
// alone frees them.
struct Canvas {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint32_t* pixels = nullptr;  // 0x00RRGGBB, top row first
    int width = 0, height = 0;

    Canvas(int w, int h) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        // A negative height makes row 0 the top row, so pixels[y * width + x] is the pixel at (x,
        // y), as Blend assumes.
        info.bmiHeader.biHeight = -h;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        // The section's pixel memory comes back through bits; the DC is made even if this fails,
        // so callers test both bitmap and dc.
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        pixels = static_cast<std::uint32_t*>(bits);
        dc = CreateCompatibleDC(nullptr);
        // The object the DC held before is kept so that Release and the destructor can select it
        // back before deleting the DC.
        if (bitmap) previous = SelectObject(dc, bitmap);
    }
    // Hands the bitmap over; the canvas is spent.
    HBITMAP Release() {
        // Queued GDI drawing is flushed so that the bitmap holds every stroke before it leaves the
        // canvas.
        GdiFlush();
        if (dc) {
            SelectObject(dc, previous);
            DeleteDC(dc);
            dc = nullptr;
        }
        // Clearing bitmap keeps the destructor from deleting the bitmap the caller now owns.
        HBITMAP result = bitmap;
        bitmap = nullptr;
        return result;
    }
    ~Canvas() {
        if (dc) {
            SelectObject(dc, previous);
            DeleteDC(dc);
        }
        if (bitmap) DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Mixes `rgb` into a pixel at `alpha` of 255, as a see-through line does.
    void Blend(int x, int y, COLORREF rgb, int alpha) {
        // Points off the canvas, or a canvas with no pixels, are ignored, so callers may loop past
        // the edges.
        if (!pixels || x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint32_t& p = pixels[static_cast<std::size_t>(y) * width + x];
        // Each channel becomes a weighted average: under 100 and over 255 at alpha 40 give (100 *
        // 215 + 255 * 40) / 255 = 124.
        auto mix = [alpha](std::uint32_t under, std::uint32_t over) {
            return (under * (255 - alpha) + over * alpha) / 255;
        };
        const std::uint32_t r = mix((p >> 16) & 0xff, GetRValue(rgb));
        const std::uint32_t g = mix((p >> 8) & 0xff, GetGValue(rgb));
        const std::uint32_t b = mix(p & 0xff, GetBValue(rgb));
        p = (r << 16) | (g << 8) | b;
    }
};

// Scales each channel by 100 / percent, so a percent above 100 darkens: a channel of 226 at 110
// becomes 205.
COLORREF Darker(COLORREF c, int percent) {
    return RGB(GetRValue(c) * 100 / percent, GetGValue(c) * 100 / percent, GetBValue(c) * 100 / percent);
}

// Points of the 100 x 40 grid the aircraft is drawn on, placed in `box`.
struct Grid {
    // sx and sy are pixels per grid unit across and down; left and top place grid point (0, 0).
    double left, top, sx, sy;
    POINT At(double x, double y) const {
        // Adding 0.5 before the cast rounds non-negative positions to the nearest pixel.
        return POINT{static_cast<LONG>(left + x * sx + 0.5), static_cast<LONG>(top + y * sy + 0.5)};
    }
};

void Polygon(HDC dc, const Grid& g, std::initializer_list<std::pair<double, double>> points) {
    // Room for 16 points; the shapes drawn here pass 4.
    POINT p[16];
    int n = 0;
    for (const auto& [x, y] : points) p[n++] = g.At(x, y);
    ::Polygon(dc, p, n);
}

void Ellipse(HDC dc, const Grid& g, double cx, double cy, double rx, double ry) {
    // The bounding box is kept at least 2 pixels each way, so that even a tiny ellipse shows.
    const POINT a = g.At(cx - rx, cy - ry), b = g.At(cx + rx, cy + ry);
    ::Ellipse(dc, a.x, a.y, std::max(b.x, a.x + 2), std::max(b.y, a.y + 2));
}

void Line(HDC dc, const Grid& g, double x0, double y0, double x1, double y1) {
    const POINT a = g.At(x0, y0), b = g.At(x1, y1);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
}

// The aircraft in side view, nose to the right.
void PaintAircraft(HDC dc, double left, double top, double width, double height) {
    // The grid is 100 units across and 40 down, so sx = width / 100 and sy = height / 40; the
    // artwork passes a height of 0.24 width, which makes sx equal sy.
    const Grid g{left, top, width / 100.0, height / 40.0};
    const COLORREF outline = RGB(20, 24, 32), body = RGB(226, 186, 58), trim = RGB(176, 54, 44),
                   glass = RGB(150, 200, 230);
    {
        GdiTools t(dc, outline, body);
        // The fuselage: a curved back and belly between tail and nose.
        POINT p[10] = {g.At(8, 17),  g.At(30, 12), g.At(60, 12), g.At(80, 14), g.At(88, 16),
                       g.At(88, 24), g.At(70, 27), g.At(40, 26), g.At(12, 21), g.At(8, 17)};
        // The outline runs from the tail along the back as one Bezier (p[1] and p[2] control it,
        // it ends at p[3]), straight down the nose through p[4] and p[5], then back along the
        // belly as a second Bezier ending at p[8]. CloseFigure joins p[8] to p[0], and the whole
        // shape is stroked and filled at once.
        BeginPath(dc);
        MoveToEx(dc, p[0].x, p[0].y, nullptr);
        PolyBezierTo(dc, p + 1, 3);
        LineTo(dc, p[4].x, p[4].y);
        LineTo(dc, p[5].x, p[5].y);
        PolyBezierTo(dc, p + 6, 3);
        CloseFigure(dc);
        EndPath(dc);
        StrokeAndFillPath(dc);
    }
    {
        GdiTools t(dc, outline, trim);
        Polygon(dc, g, {{14, 19}, {86, 19.5}, {86, 21}, {14, 20.5}});  // the cheat line
        Polygon(dc, g, {{3, 6}, {9, 6}, {16, 16}, {8, 17}});             // fin and rudder
        Polygon(dc, g, {{4, 17}, {20, 16.5}, {20, 18}, {5, 18.5}});      // tailplane
    }
    {
        GdiTools t(dc, outline, glass);
        Polygon(dc, g, {{58, 13.5}, {70, 13.3}, {73, 18}, {58, 18}});  // cabin windows
    }
    {
        // The wing and strut take the body colour darkened by Darker at 110.
        GdiTools t(dc, outline, Darker(body, 110));
        Polygon(dc, g, {{50, 11}, {74, 11}, {74, 13.5}, {50, 13.5}});  // the high wing, edge on
        Line(dc, g, 58, 13.5, 66, 24);                                // its strut
    }
    {
        GdiTools t(dc, outline, RGB(60, 60, 66), 2);
        Line(dc, g, 70, 24, 66, 33);  // gear legs and wheels
        Line(dc, g, 62, 25, 66, 33);
        // Scaling the vertical radius by sx / sy makes the wheels round in pixels: 3.2 units
        // across span 3.2 sx pixels, and 3.2 sx / sy units down span the same.
        Ellipse(dc, g, 66, 34, 3.2, 3.2 * g.sx / g.sy);
        Ellipse(dc, g, 10, 22.5, 1.2, 1.2 * g.sx / g.sy);
    }
    {
        GdiTools t(dc, RGB(200, 210, 220), CLR_INVALID);  // the turning propeller's disc
        // A tall, thin ellipse ahead of the nose, 14 units above and below its centre, stands for
        // the propeller's disc.
        Ellipse(dc, g, 90, 20, 1.5, 14);
    }
    {
        GdiTools t(dc, outline, RGB(40, 40, 44));
        Ellipse(dc, g, 89.25, 20, 1.75, 2);  // the spinner
    }
}

HFONT Font(int pixels, bool bold) {
    // A negative height asks for characters of that pixel height rather than for cells of it.
    return CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       L"Tahoma");
}

void Text(HDC dc, int x, int baseline, const wchar_t* text, COLORREF colour) {
    SetTextColor(dc, colour);
    // Baseline alignment makes the title, its shadow and the two subtitle lines sit at exact
    // vertical steps from titleBase.
    SetTextAlign(dc, TA_LEFT | TA_BASELINE);
    TextOutW(dc, x, baseline, text, static_cast<int>(wcslen(text)));
}

// The sky darkening upwards, the ground below the horizon.
COLORREF SkyAt(double t) {
    // Stops are positions from the top (0) to the bottom (1). The loop finds the first stop at or
    // past t and interpolates linearly from the stop before it, so t = 0 gives (28, 44, 84). The
    // step from 0.62 to 0.63 turns the sky's blue into the ground's green within one hundredth of
    // the height.
    struct Stop {
        double at;
        int r, g, b;
    } const stops[] = {{0, 28, 44, 84}, {0.62, 96, 140, 190}, {0.63, 70, 96, 70}, {1, 40, 58, 44}};
    for (std::size_t i = 1; i < std::size(stops); ++i) {
        if (t > stops[i].at) continue;
        const Stop& a = stops[i - 1];
        const Stop& b = stops[i];
        const double f = (t - a.at) / (b.at - a.at);
        return RGB(static_cast<int>(a.r + (b.r - a.r) * f), static_cast<int>(a.g + (b.g - a.g) * f),
                   static_cast<int>(a.b + (b.b - a.b) * f));
    }
    // Reached only for t above 1, and gives the last stop's colour.
    return RGB(40, 58, 44);
}

}  // namespace

HBITMAP PaintAboutArtwork(int width, int height) {
    Canvas c(width, height);
    // When the DIB or the DC could not be made, nothing is painted and the canvas frees whatever
    // it holds.
    if (!c.bitmap || !c.dc) return nullptr;
    HDC dc = c.dc;
    for (int y = 0; y < height; ++y) {
        // Each row has its own colour, so each gets its own brush. t runs from 0 at the top row to
        // 1 at the bottom, and a one-row canvas uses 0 to avoid dividing by zero. With height 200,
        // row 124 gets t of about 0.623, just past the 0.62 stop and already partly green; the
        // horizon is at 125.
        HBRUSH row = CreateSolidBrush(SkyAt(height > 1 ? static_cast<double>(y) / (height - 1) : 0));
        RECT r{0, y, width, y + 1};
        FillRect(dc, &r, row);
        DeleteObject(row);
    }
    // A runway running to the horizon, its centre line dashed.
    const double horizon = height * 0.625;
    {
        GdiTools t(dc, CLR_INVALID, RGB(70, 72, 78));
        // A trapezoid from 47% to 53% of the width at the horizon, widening to 22% to 78% at the
        // bottom edge, gives the runway its perspective.
        POINT runway[4] = {{static_cast<LONG>(width * 0.47), static_cast<LONG>(horizon)},
                           {static_cast<LONG>(width * 0.53), static_cast<LONG>(horizon)},
                           {static_cast<LONG>(width * 0.78), height},
                           {static_cast<LONG>(width * 0.22), height}};
        ::Polygon(dc, runway, 4);
    }
    {
        LOGBRUSH brush{BS_SOLID, RGB(235, 235, 225), 0};
        // A geometric pen lets a dash style be 2 pixels wide; flat caps keep each dash at its own
        // length.
        HPEN dashed = ExtCreatePen(PS_GEOMETRIC | PS_DASH | PS_ENDCAP_FLAT, 2, &brush, 0, nullptr);
        HGDIOBJ old = SelectObject(dc, dashed);
        // Starting 2 pixels below the horizon keeps the line off the runway's far edge.
        MoveToEx(dc, width / 2, static_cast<int>(horizon) + 2, nullptr);
        LineTo(dc, width / 2, height);
        SelectObject(dc, old);
        DeleteObject(dashed);
    }
    // The wireframe grid of a model's bounds, faint in the sky.
    GdiFlush();
    // GDI's queued drawing was flushed just above, so these pixel writes land after it. Every 24th
    // column and row above the horizon is mixed 40/255 of the way to white.
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < width; ++x)
            if (x % 24 == 0 || y % 24 == 0) c.Blend(x, y, RGB(255, 255, 255), 40);

    // The aircraft's box starts 36% across and 38% down and is 0.6 width wide and 0.24 width high,
    // which keeps the grid's 100:40 shape.
    PaintAircraft(dc, width * 0.36, height * 0.38, width * 0.6, width * 0.24);

    SetBkMode(dc, TRANSPARENT);
    HFONT title = Font(height / 6, true);
    HGDIOBJ oldFont = SelectObject(dc, title);
    const int titleBase = static_cast<int>(height * 0.25);
    // The title is drawn twice: a dark copy 2 pixels right and down as its shadow, then the cyan
    // title over it.
    Text(dc, 20, titleBase + 2, L"Quorvel", RGB(14, 22, 42));
    Text(dc, 18, titleBase, L"Quorvel", RGB(0, 255, 255));
    HFONT sub = Font(13, false);
    SelectObject(dc, sub);
    // The subtitle baselines sit 22 and 40 pixels below the title's, whatever the title's size.
    Text(dc, 20, titleBase + 22, L"Aircraft .mdl Disassembler / Rebuilder", RGB(230, 236, 245));
    Text(dc, 20, titleBase + 40, L"with the Tolvane assembler and model checker", RGB(230, 236, 245));
    // The old font is selected back before both new fonts are deleted, since a font should not be
    // deleted while it is selected.
    SelectObject(dc, oldFont);
    DeleteObject(title);
    DeleteObject(sub);
    return c.Release();
}

HBITMAP PaintAboutBadge(int width, int height, COLORREF background) {
    Canvas c(width, height);
    if (!c.bitmap || !c.dc) return nullptr;
    HDC dc = c.dc;
    RECT all{0, 0, width, height};
    HBRUSH face = CreateSolidBrush(background);
    // The caller's background goes down first, so the corners outside the rounded rectangle keep
    // that colour.
    FillRect(dc, &all, face);
    DeleteObject(face);
    {
        GdiTools t(dc, RGB(0, 255, 255), RGB(28, 44, 84));
        RoundRect(dc, 0, 0, width, height, 10, 10);
    }
    // The aircraft fills a box 1.4 heights wide with a 4-pixel margin; for height 32 that gives sx
    // = 0.448 and sy = 0.6. The label starts 6 pixels past that box.
    PaintAircraft(dc, 4, 4, height * 1.4, height - 8);
    SetBkMode(dc, TRANSPARENT);
    HFONT f = Font(11, true);
    HGDIOBJ old = SelectObject(dc, f);
    SetTextColor(dc, RGB(230, 236, 245));
    RECT text{static_cast<LONG>(height * 1.4 + 6), 0, width - 2, height};
    // A count of -1 lets DrawTextW measure the string itself; the label stays on one line, centred
    // vertically.
    DrawTextW(dc, L"BGL", -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    SelectObject(dc, old);
    DeleteObject(f);
    return c.Release();
}

}  // namespace quorvel::win32
