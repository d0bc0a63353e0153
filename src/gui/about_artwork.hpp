// The about box's pictures, painted by the program itself: the artwork
// (a high-wing monoplane over a horizon, with the program's name) and the
// small badge beside the version.
#pragma once

#include <QImage>

namespace quorvel::gui {

QImage AboutArtwork(int width, int height);
QImage AboutBadge(int width, int height);

}  // namespace quorvel::gui
