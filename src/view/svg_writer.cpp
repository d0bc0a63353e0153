#include "view/svg_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "common/text_format.hpp"
#include "view/colours.hpp"

namespace quorvel {

namespace {

constexpr double kPanelWidth = 480, kPanelHeight = 360;
constexpr double kTitleHeight = 32, kLegendWidth = 230, kLegendLine = 16;
constexpr double kCaptionHeight = 20;

struct Panel {
    ViewSide side;
    const char* caption;
    Viewport viewport;
};

std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default:
                // Control bytes are not allowed in XML text.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

void Number(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    AppendFixed(out, v, 1);
}

void PointList(std::string& out, const std::vector<Point2>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i) out += ' ';
        Number(out, points[i].x);
        out += ',';
        Number(out, points[i].y);
    }
}

const char* CaptionOf(ViewSide side) {
    switch (side) {
        case ViewSide::Front: return "Front";
        case ViewSide::Side: return "Side (port)";
        case ViewSide::Top: return "Top";
        case ViewSide::Iso: return "Isometric";
    }
    return "";
}

void WriteFaces(std::string& out, const Drawing& d, const Picture& picture) {
    for (const ScreenFace& face : picture.faces) {
        const DrawnPolygon& polygon = d.polygons[face.polygon];
        out += "<polygon points=\"";
        PointList(out, face.points);
        out += "\" fill=\"" + HexColour(face.fill) + "\" stroke=\"" + HexColour(Shade(face.fill, 0.6)) + "\"";
        if (face.fill.a < 255) {
            out += " fill-opacity=\"";
            AppendFixed(out, face.fill.a / 255.0, 2);
            out += "\"";
        }
        out += "><title>" + OffsetLabel(polygon.offset) + "</title></polygon>\n";
    }
    for (const ScreenLine& l : picture.lines) {
        out += "<line x1=\"";
        Number(out, l.from.x);
        out += "\" y1=\"";
        Number(out, l.from.y);
        out += "\" x2=\"";
        Number(out, l.to.x);
        out += "\" y2=\"";
        Number(out, l.to.y);
        out += "\" stroke=\"" + HexColour(l.colour) + "\"/>\n";
    }
    for (const ScreenDot& p : picture.dots) {
        out += "<circle cx=\"";
        Number(out, p.at.x);
        out += "\" cy=\"";
        Number(out, p.at.y);
        out += "\" r=\"2\" fill=\"" + HexColour(p.colour) + "\"/>\n";
    }
}

// The parts in the order the code drew them, each with the colour of its
// first face and its number of faces.
void WriteLegend(std::string& out, const Drawing& d, double left, double top, double height) {
    std::vector<int> faces(d.parts.size(), 0);
    std::vector<Rgba> colour(d.parts.size(), Rgba{160, 160, 160, 255});
    for (const auto& p : d.polygons) {
        if (p.part < 0) continue;
        if (faces[static_cast<std::size_t>(p.part)]++ == 0) colour[static_cast<std::size_t>(p.part)] = p.colour;
    }
    out += "<g font-family=\"monospace\" font-size=\"12\">\n<text x=\"" + Format("%1.0f", {left}) + "\" y=\"" +
           Format("%1.0f", {top + 14}) + "\" font-weight=\"bold\">Parts</text>\n";
    const auto room = static_cast<std::size_t>(std::max(0.0, (height - 2 * kLegendLine) / kLegendLine));
    const std::size_t shown = d.parts.size() > room ? (room > 0 ? room - 1 : 0) : d.parts.size();
    double y = top + 14 + kLegendLine;
    for (std::size_t i = 0; i < shown; ++i, y += kLegendLine) {
        out += "<rect x=\"" + Format("%1.0f", {left}) + "\" y=\"" + Format("%1.0f", {y - 10}) +
               "\" width=\"12\" height=\"12\" fill=\"" + HexColour(colour[i]) + "\" stroke=\"#000000\"/>";
        out += "<text x=\"" + Format("%1.0f", {left + 18}) + "\" y=\"" + Format("%1.0f", {y}) + "\">" +
               OffsetLabel(d.parts[i].offset) + Format(faces[i] == 1 ? "  %d face" : "  %d faces", {faces[i]}) +
               "</text>\n";
    }
    if (shown < d.parts.size())
        out += "<text x=\"" + Format("%1.0f", {left}) + "\" y=\"" + Format("%1.0f", {y}) + "\">... " +
               Format("%d", {static_cast<long long>(d.parts.size() - shown)}) + " more</text>\n";
    out += "</g>\n";
}

}  // namespace

std::optional<ViewSide> ParseViewSide(std::string_view text) {
    if (text == "front") return ViewSide::Front;
    if (text == "side") return ViewSide::Side;
    if (text == "top") return ViewSide::Top;
    if (text == "iso") return ViewSide::Iso;
    return std::nullopt;
}

Camera CameraFor(ViewSide side) {
    switch (side) {
        case ViewSide::Front: return {180, 0, 1};
        case ViewSide::Side: return {90, 0, 1};
        case ViewSide::Top: return {0, 90, 1};
        case ViewSide::Iso: return {135, 30, 1};
    }
    return {};
}

std::string DrawingToSvg(const Drawing& d, const SvgOptions& options) {
    std::vector<Panel> panels;
    const double top = kTitleHeight;
    auto panel = [&](ViewSide side, double column, double row) {
        panels.push_back({side, CaptionOf(side),
                          {column * kPanelWidth, top + row * kPanelHeight + kCaptionHeight, kPanelWidth,
                           kPanelHeight - kCaptionHeight}});
    };
    if (options.only) {
        panel(*options.only, 0, 0);
    } else {
        panel(ViewSide::Front, 0, 0);
        panel(ViewSide::Side, 1, 0);
        panel(ViewSide::Top, 0, 1);
        panel(ViewSide::Iso, 1, 1);
    }
    const double columns = options.only ? 1 : 2, rows = options.only ? 1 : 2;
    const double width = columns * kPanelWidth + kLegendWidth, height = top + rows * kPanelHeight;

    // One scale for the orthographic views, so that they measure alike.
    double orthoScale = 0;
    for (const Panel& p : panels) {
        if (p.side == ViewSide::Iso) continue;
        double s = FitToViewport(d, CameraFor(p.side), p.viewport).pixelsPerMetre;
        orthoScale = orthoScale == 0 ? s : std::min(orthoScale, s);
    }

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Format("%1.0f", {width}) + "\" height=\"" +
           Format("%1.0f", {height}) + "\" viewBox=\"0 0 " + Format("%1.0f", {width}) + " " +
           Format("%1.0f", {height}) + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    out += "<text x=\"10\" y=\"22\" font-family=\"sans-serif\" font-size=\"16\" font-weight=\"bold\">" +
           Escaped(options.title) + "</text>\n";
    for (const Panel& p : panels) {
        Camera camera = CameraFor(p.side);
        Framing framing = FitToViewport(d, camera, p.viewport);
        if (p.side != ViewSide::Iso && orthoScale > 0) framing.pixelsPerMetre = orthoScale;
        out += "<g>\n<rect x=\"" + Format("%1.0f", {p.viewport.left + 4}) + "\" y=\"" +
               Format("%1.0f", {p.viewport.top - kCaptionHeight + 4}) + "\" width=\"" +
               Format("%1.0f", {p.viewport.width - 8}) + "\" height=\"" + Format("%1.0f", {kPanelHeight - 8}) +
               "\" fill=\"#F4F6F8\" stroke=\"#C0C4C8\"/>\n";
        out += "<text x=\"" + Format("%1.0f", {p.viewport.left + 12}) + "\" y=\"" +
               Format("%1.0f", {p.viewport.top - 2}) + "\" font-family=\"sans-serif\" font-size=\"13\">" +
               p.caption + "</text>\n";
        out += "<g stroke-width=\"0.5\" stroke-linejoin=\"round\">\n";
        WriteFaces(out, d, Project(d, camera, p.viewport, framing, options.shading));
        out += "</g>\n</g>\n";
    }
    WriteLegend(out, d, columns * kPanelWidth + 10, top, rows * kPanelHeight);
    out += "</svg>\n";
    return out;
}

}  // namespace quorvel
