// Turning a drawing into a picture: a camera around the model, orthographic
// projection onto a viewport, faces shaded by their normal and ordered far to
// near (the painter's order), and finding the face under a point. The SVG
// writer and the preview window both draw from here.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "view/drawing.hpp"

namespace quorvel {

// Yaw turns the eye around the model's vertical axis: 0 looks along +z (from
// behind), 90 along +x (from the port side), 180 from the front. Pitch lifts
// the eye: 90 looks straight down. Zoom 1 fits the model to the viewport.
struct Camera {
    double yaw = 135;
    double pitch = 25;
    double zoom = 1;
};

struct ViewAxes {
    Vec3 right, up, forward;  // forward: the direction the eye looks
};
ViewAxes AxesOf(const Camera& camera);

struct Point2 {
    double x = 0, y = 0;  // pixels, y downwards
};

struct Viewport {
    double left = 0, top = 0, width = 0, height = 0;
};

// The model centre and the size of a metre on screen.
struct Framing {
    Vec3 centre;
    double pixelsPerMetre = 1;
};

// Fits the drawing, seen through the camera, into the viewport with a small
// margin, then applies the camera's zoom.
Framing FitToViewport(const Drawing& d, const Camera& camera, const Viewport& viewport);
// One framing for two drawings shown side by side: what both draw fits, and
// a point of the one lies where the same point of the other does.
Framing FitBothToViewport(const Drawing& a, const Drawing& b, const Camera& camera, const Viewport& viewport);

// Width and height of the drawing as the camera sees it, in metres, and its
// centre; empty for a drawing with nothing in it.
struct Extent {
    Vec3 centre;
    double width = 0, height = 0;
};
std::optional<Extent> SeenExtent(const Drawing& d, const ViewAxes& axes);

struct ScreenFace {
    std::vector<Point2> points;
    Rgba fill;                // shaded colour
    std::size_t polygon = 0;  // index into Drawing::polygons
};
struct ScreenLine {
    Point2 from, to;
    Rgba colour;
};
struct ScreenDot {
    Point2 at;
    Rgba colour;
};

// Faces in the painter's order (paint them front to back of the vector),
// then the lines and dots to paint over them.
struct Picture {
    std::vector<ScreenFace> faces;
    std::vector<ScreenLine> lines;
    std::vector<ScreenDot> dots;
};

enum class Shading : std::uint8_t {
    ByNormal,  // lit from above and behind the eye's left shoulder, both sides alike
    Flat,      // each face in its own colour
};

Picture Project(const Drawing& d, const Camera& camera, const Viewport& viewport, const Framing& framing,
                Shading shading = Shading::ByNormal);

// The face painted last under a point: the one the eye sees there.
std::optional<std::size_t> FaceAt(const Picture& picture, Point2 at);

// A polygon's normal from its vertices (unit length; zero for a degenerate one).
Vec3 FaceNormal(const DrawnPolygon& polygon);

}  // namespace quorvel
