/*
 * Projects a drawing orthographically through a camera. AxesOf turns yaw and pitch into right, up
 * and forward unit vectors. SeenExtentOf measures every position along those axes, and Fit turns
 * that extent into a centre and a pixels-per-metre scale for a viewport. Project maps each
 * position, taken relative to the framing's centre, onto the screen, orders faces by mean depth
 * from far to near and shades them against a light fixed to the view. FaceAt walks that painter's
 * order backwards to find the topmost face under a point.
 */
#include "view/projection.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

#include "view/colours.hpp"

namespace quorvel {

namespace {

// Fit multiplies the scale by this, so the model fills 90% of the tighter of the viewport's two
// sides.
constexpr double kMargin = 0.9;  // of the viewport the model may fill

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

Vec3 Unit(Vec3 v) {
    double length = std::sqrt(Dot(v, v));
    // A zero vector stays zero instead of being divided by zero; Project tests Dot(n, n) > 0 on
    // FaceNormal's result to tell a degenerate polygon this way.
    return length > 0 ? v * (1 / length) : Vec3{};
}

template <typename Visit>
void EachPosition(const Drawing& d, Visit visit) {
    for (const auto& p : d.polygons)
        for (const auto& v : p.vertices) visit(v.at);
    for (const auto& l : d.lines) visit(l.from), visit(l.to);
    for (const auto& p : d.points) visit(p.at);
}

}  // namespace

ViewAxes AxesOf(const Camera& c) {
    // Example: yaw 0, pitch 0 gives right (1,0,0), up (0,1,0), forward (0,0,1); yaw 90 gives right
    // (0,0,-1), forward (1,0,0); pitch 90 at yaw 0 gives forward (0,-1,0), looking straight down.
    double sy = std::sin(Radians(c.yaw)), cy = std::cos(Radians(c.yaw));
    double sp = std::sin(Radians(c.pitch)), cp = std::cos(Radians(c.pitch));
    // The model's axes are left-handed (x starboard, y up, z forward).
    return {{cy, 0, -sy}, {sy * sp, cp, cy * sp}, {sy * cp, -sp, cy * cp}};
}

namespace {

std::optional<Extent> SeenExtentOf(std::initializer_list<const Drawing*> drawings, const ViewAxes& axes) {
    bool any = false;
    // Bounds per camera axis; the first position seeds both lo and hi, since `any` is still false
    // for it.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (const Drawing* d : drawings)
        EachPosition(*d, [&](Vec3 p) {
            double v[3] = {Dot(p, axes.right), Dot(p, axes.up), Dot(p, axes.forward)};
            for (int i = 0; i < 3; ++i) {
                lo[i] = any ? std::min(lo[i], v[i]) : v[i];
                hi[i] = any ? std::max(hi[i], v[i]) : v[i];
            }
            any = true;
        });
    if (!any) return std::nullopt;
    // The box's middle in camera co-ordinates, turned back into model co-ordinates by summing
    // along the three axes.
    Vec3 centre = axes.right * ((lo[0] + hi[0]) / 2) + axes.up * ((lo[1] + hi[1]) / 2) +
                  axes.forward * ((lo[2] + hi[2]) / 2);
    // Only the right and up spans are kept: depth does not change the size on screen.
    return Extent{centre, hi[0] - lo[0], hi[1] - lo[1]};
}

Framing Fit(const std::optional<Extent>& extent, const Camera& camera, const Viewport& viewport) {
    // With no positions at all, the default framing is used: centre at the origin, 1 pixel per
    // metre, and no zoom applied.
    if (!extent) return {};
    // The 1e-6 metre floor keeps a flat or single-point drawing from dividing by zero.
    double w = std::max(extent->width, 1e-6), h = std::max(extent->height, 1e-6);
    // Example: a 4 m by 2 m extent in a 480 by 340 viewport gives min(120, 170) × 0.9 = 108 pixels
    // per metre.
    double scale = std::min(viewport.width / w, viewport.height / h) * kMargin;
    return {extent->centre, scale * camera.zoom};
}

}  // namespace

std::optional<Extent> SeenExtent(const Drawing& d, const ViewAxes& axes) { return SeenExtentOf({&d}, axes); }

Framing FitToViewport(const Drawing& d, const Camera& camera, const Viewport& viewport) {
    return Fit(SeenExtentOf({&d}, AxesOf(camera)), camera, viewport);
}

Framing FitBothToViewport(const Drawing& a, const Drawing& b, const Camera& camera, const Viewport& viewport) {
    // One extent over both drawings, so both share one centre and one scale.
    return Fit(SeenExtentOf({&a, &b}, AxesOf(camera)), camera, viewport);
}

Vec3 FaceNormal(const DrawnPolygon& polygon) {
    // Newell's method: sound for any planar outline, convex or not.
    Vec3 n;
    const auto& v = polygon.vertices;
    // The modulo joins the last vertex back to the first; a polygon with no vertices leaves n at
    // zero.
    for (std::size_t i = 0; i < v.size(); ++i) {
        Vec3 a = v[i].at, b = v[(i + 1) % v.size()].at;
        n = n + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return Unit(n);
}

Picture Project(const Drawing& d, const Camera& camera, const Viewport& viewport, const Framing& framing,
                Shading shading) {
    const ViewAxes axes = AxesOf(camera);
    // Built from the view axes, so the light turns with the camera.
    const Vec3 light = Unit(axes.forward * -0.6 + axes.up * 0.7 - axes.right * 0.4);
    const double cx = viewport.left + viewport.width / 2, cy = viewport.top + viewport.height / 2;
    auto screen = [&](Vec3 p) {
        Vec3 r = p - framing.centre;
        // Screen y grows downwards, so the up component is subtracted.
        return Point2{cx + Dot(r, axes.right) * framing.pixelsPerMetre, cy - Dot(r, axes.up) * framing.pixelsPerMetre};
    };

    struct Ordered {
        double depth;
        std::size_t index;
    };
    std::vector<Ordered> order;
    order.reserve(d.polygons.size());
    for (std::size_t i = 0; i < d.polygons.size(); ++i) {
        double depth = 0;
        for (const auto& v : d.polygons[i].vertices) depth += Dot(v.at, axes.forward);
        order.push_back({depth / static_cast<double>(d.polygons[i].vertices.size()), i});
    }
    // Far faces first; faces at the same depth keep the order the code drew them in.
    std::stable_sort(order.begin(), order.end(), [](const Ordered& a, const Ordered& b) { return a.depth > b.depth; });

    Picture picture;
    picture.faces.reserve(order.size());
    for (const Ordered& o : order) {
        const DrawnPolygon& polygon = d.polygons[o.index];
        ScreenFace face;
        face.polygon = o.index;
        face.points.reserve(polygon.vertices.size());
        for (const auto& v : polygon.vertices) face.points.push_back(screen(v.at));
        double lit = 1;
        if (shading == Shading::ByNormal) {
            Vec3 n = FaceNormal(polygon);
            // The absolute value lights both sides of a face alike; brightness runs from 0.35
            // edge-on to 1 facing the light.
            if (Dot(n, n) > 0) lit = 0.35 + 0.65 * std::fabs(Dot(n, light));
        }
        face.fill = Shade(polygon.colour, lit);
        picture.faces.push_back(std::move(face));
    }
    for (const auto& l : d.lines) picture.lines.push_back({screen(l.from), screen(l.to), l.colour});
    for (const auto& p : d.points) picture.dots.push_back({screen(p.at), p.colour});
    return picture;
}

std::optional<std::size_t> FaceAt(const Picture& picture, Point2 at) {
    // Backwards through the painter's order, so the face painted last, the nearest, is found
    // first.
    for (std::size_t i = picture.faces.size(); i-- > 0;) {
        const auto& pts = picture.faces[i].points;
        bool inside = false;
        // Even-odd ray crossing: b starts at the last vertex and trails a by one, so every edge is
        // tested once.
        for (std::size_t a = 0, b = pts.size() - 1; a < pts.size(); b = a++) {
            // The y test is true only when the edge spans at.y, which also keeps the division's
            // denominator nonzero.
            if ((pts[a].y > at.y) != (pts[b].y > at.y) &&
                at.x < (pts[b].x - pts[a].x) * (at.y - pts[a].y) / (pts[b].y - pts[a].y) + pts[a].x)
                inside = !inside;
        }
        if (inside) return i;
    }
    return std::nullopt;
}

}  // namespace quorvel
