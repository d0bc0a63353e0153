/*
 * Paints the about box's two pictures with QPainter: the full artwork with the program's name, and
 * the small badge shown beside the version. Both draw the aircraft through PaintAircraft, which
 * maps its 100 x 40 drawing grid onto whatever box it is given, so one outline serves both sizes.
 * The artwork is an opaque RGB32 image that the sky gradient fills to every edge. The badge is
 * ARGB32, cleared to transparent first, so only its rounded frame and what lies inside it show.
 */
#include "gui/about_artwork.hpp"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace quorvel::gui {

namespace {

// The aircraft in side view, nose to the right, on a 100 x 40 grid.
void PaintAircraft(QPainter& p, QRectF box) {
    // The save and restore around the drawing keep the caller's transform, pen and brush
    // unchanged, so AboutArtwork can go on drawing its grid and text in pixels afterwards.
    p.save();
    p.translate(box.topLeft());
    // In AboutArtwork at width 480 the box is 288 x 115.2, a scale of 2.88 on both axes, because
    // 0.6w by 0.24w keeps the grid's 100:40 shape. The badge's box is not held to that shape and
    // may stretch the aircraft.
    p.scale(box.width() / 100.0, box.height() / 40.0);
    // The pen width is in grid units, so it scales with the box: 0.35 x 2.88 is about 1 pixel at
    // width 480.
    p.setPen(QPen(QColor(20, 24, 32), 0.35));
    const QColor body(226, 186, 58), trim(176, 54, 44), glass(150, 200, 230);

    QPainterPath fuselage;
    fuselage.moveTo(8, 17);
    fuselage.cubicTo(30, 12, 60, 12, 80, 14);
    fuselage.lineTo(88, 16);
    fuselage.lineTo(88, 24);
    fuselage.cubicTo(70, 27, 40, 26, 12, 21);
    fuselage.closeSubpath();
    p.setBrush(body);
    p.drawPath(fuselage);

    p.setBrush(trim);  // the cheat line along the body
    p.drawPolygon(QPolygonF({{14, 19}, {86, 19.5}, {86, 21}, {14, 20.5}}));
    p.setBrush(glass);  // cabin windows
    p.drawPolygon(QPolygonF({{58, 13.5}, {70, 13.3}, {73, 18}, {58, 18}}));

    p.setBrush(body.darker(110));  // the high wing, seen edge on, and its strut
    p.drawPolygon(QPolygonF({{50, 11}, {74, 11}, {74, 13.5}, {50, 13.5}}));
    p.drawLine(QPointF(58, 13.5), QPointF(66, 24));

    p.setBrush(trim);  // fin and rudder, tailplane
    p.drawPolygon(QPolygonF({{3, 6}, {9, 6}, {16, 16}, {8, 17}}));
    p.drawPolygon(QPolygonF({{4, 17}, {20, 16.5}, {20, 18}, {5, 18.5}}));

    p.setBrush(QColor(60, 60, 66));  // gear legs and wheels
    p.drawLine(QPointF(70, 24), QPointF(66, 33));
    p.drawLine(QPointF(62, 25), QPointF(66, 33));
    p.drawEllipse(QPointF(66, 34), 3.2, 3.2);
    p.drawEllipse(QPointF(10, 22.5), 1.2, 1.2);

    // An alpha of 90 lets the sky and runway show through the propeller disc.
    p.setBrush(QColor(200, 210, 220, 90));  // the turning propeller, seen through
    p.drawEllipse(QRectF(88.5, 6, 3, 28));
    p.setBrush(QColor(40, 40, 44));
    p.drawEllipse(QRectF(87.5, 18, 3.5, 4));
    p.restore();
}

}  // namespace

QImage AboutArtwork(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The stops at 0.62 and 0.63 make an almost hard edge between sky and ground, and the runway's
    // horizon at 0.625 falls between them.
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(28, 44, 84));
    sky.setColorAt(0.62, QColor(96, 140, 190));
    sky.setColorAt(0.63, QColor(70, 96, 70));
    sky.setColorAt(1, QColor(40, 58, 44));
    p.fillRect(image.rect(), sky);

    // A runway running to the horizon.
    const double horizon = height * 0.625;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 72, 78));
    // A trapezoid 6% of the width across at the horizon and 56% across at the bottom edge gives
    // the runway its perspective.
    p.drawPolygon(QPolygonF({{width * 0.47, horizon}, {width * 0.53, horizon}, {width * 0.78, double(height)},
                             {width * 0.22, double(height)}}));
    p.setPen(QPen(QColor(235, 235, 225), 2, Qt::DashLine));
    p.drawLine(QPointF(width * 0.5, horizon + 2), QPointF(width * 0.5, height));

    // The wireframe grid of a model's bounds, behind the aircraft.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // The grid has 24-pixel cells and is drawn only above the horizon, before the aircraft, so the
    // aircraft covers it.
    for (int x = 0; x < width; x += 24) p.drawLine(x, 0, x, int(horizon));
    for (int y = 0; y < horizon; y += 24) p.drawLine(0, y, width, y);

    // Flying low over the runway, below the name.
    PaintAircraft(p, QRectF(width * 0.36, height * 0.38, width * 0.6, width * 0.24));

    QFont title("DejaVu Sans");
    title.setPixelSize(height / 6);
    title.setBold(true);
    p.setFont(title);
    // The shadow is drawn first, in translucent black 2 pixels right of and below the cyan title,
    // which is then painted over it.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QPointF(20, height * 0.25 + 2), "Quorvel");
    p.setPen(QColor(0, 255, 255));
    p.drawText(QPointF(18, height * 0.25), "Quorvel");
    QFont sub("DejaVu Sans");
    sub.setPixelSize(13);
    p.setFont(sub);
    p.setPen(QColor(230, 236, 245));
    // The two subtitle baselines sit a fixed 22 and 40 pixels below the title's, whatever the
    // image height.
    p.drawText(QPointF(20, height * 0.25 + 22), "Aircraft .mdl Disassembler / Rebuilder");
    p.drawText(QPointF(20, height * 0.25 + 40), "with the Tolvane assembler and model checker");
    return image;
}

QImage AboutBadge(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 255, 255), 1.5));
    p.setBrush(QColor(28, 44, 84));
    // Insetting by 0.75, half the 1.5 pen width, keeps the whole stroke inside the image.
    p.drawRoundedRect(QRectF(0.75, 0.75, width - 1.5, height - 1.5), 5, 5);
    PaintAircraft(p, QRectF(4, 4, height * 1.4, height - 8));
    QFont f("DejaVu Sans");
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(230, 236, 245));
    // The text box starts 6 pixels past the aircraft's box, which is height x 1.4 wide, and ends 2
    // pixels short of the right edge.
    p.drawText(QRectF(height * 1.4 + 6, 0, width - height * 1.4 - 8, height), Qt::AlignVCenter, "BGL");
    return image;
}

}  // namespace quorvel::gui
