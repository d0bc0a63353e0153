// The about box's pictures, painted by the program itself with GDI: the
// artwork (a high-wing monoplane low over a runway, under the program's
// name) and the small badge beside the version. Each is a device-
// independent bitmap the caller owns (DeleteObject).
#pragma once

#include <windows.h>

namespace quorvel::win32 {

HBITMAP PaintAboutArtwork(int width, int height);
HBITMAP PaintAboutBadge(int width, int height, COLORREF background);

}  // namespace quorvel::win32
