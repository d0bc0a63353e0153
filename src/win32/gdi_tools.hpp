// A pen and a brush selected into a device context for one shape, given
// back and deleted once it is drawn. Stock objects may be given too:
// deleting one does nothing.
#pragma once

#include <windows.h>

namespace quorvel::win32 {

class GdiTools {
public:
    GdiTools(HDC dc, HPEN pen, HBRUSH brush)
        : dc_(dc), pen_(pen), brush_(brush), oldPen_(SelectObject(dc, pen)), oldBrush_(SelectObject(dc, brush)) {}
    // Of the given colours; no pen or no brush where the colour is
    // CLR_INVALID.
    GdiTools(HDC dc, COLORREF pen, COLORREF brush, int penWidth = 1)
        : GdiTools(dc,
                   pen == CLR_INVALID ? static_cast<HPEN>(GetStockObject(NULL_PEN)) : CreatePen(PS_SOLID, penWidth, pen),
                   brush == CLR_INVALID ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)) : CreateSolidBrush(brush)) {}
    ~GdiTools() {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        DeleteObject(pen_);
        DeleteObject(brush_);
    }
    GdiTools(const GdiTools&) = delete;
    GdiTools& operator=(const GdiTools&) = delete;

private:
    HDC dc_;
    HPEN pen_;
    HBRUSH brush_;
    HGDIOBJ oldPen_, oldBrush_;
};

}  // namespace quorvel::win32
