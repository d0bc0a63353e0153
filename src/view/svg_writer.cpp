/*
 * Writes an SVG sheet with one view or four (front, side, top and isometric), a legend of parts
 * and, when needed, a note on what was left out. DrawingToSvg first collapses repeated elements
 * with DistinctElements and picks one scale shared by the non-isometric views. It then projects
 * each panel and passes the picture to WritePanel, which drops repeated text and, when over its
 * share of the byte budget, keeps the heaviest elements. All panels are written before the header,
 * whose height depends on whether any panel was cut. Every title and note goes through XmlText
 * before it enters the markup.
 */
#include "view/svg_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <unordered_set>
#include <vector>

#include "common/text_format.hpp"
#include "view/colours.hpp"

namespace quorvel {

namespace {

// SVG user units; each panel's viewport gives up its caption strip at the top.
constexpr double kPanelWidth = 480, kPanelHeight = 360;
constexpr double kTitleHeight = 32, kLegendWidth = 230, kLegendLine = 16;
constexpr double kCaptionHeight = 20, kNoteLine = 18;

struct Panel {
    ViewSide side;
    const char* caption;
    Viewport viewport;
};

void Number(std::string& out, double v) {
    // Non-finite co-ordinates are written as 0, so the attribute always holds a number.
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
    // Reached only for a value outside the listed enumerators.
    return "";
}

std::string FaceText(const Drawing& d, const ScreenFace& face, const SvgOptions& options) {
    std::string out = "<polygon points=\"";
    PointList(out, face.points);
    // The outline is the fill darkened to 0.6.
    out += "\" fill=\"" + HexColour(face.fill) + "\" stroke=\"" + HexColour(Shade(face.fill, 0.6)) + "\"";
    if (face.fill.a < 255) {
        out += " fill-opacity=\"";
        AppendFixed(out, face.fill.a / 255.0, 2);
        out += "\"";
    }
    // The title element is the face's hover text.
    out += "><title>" + XmlText(FaceTitle(d, d.polygons[face.polygon], options.listing)) + "</title></polygon>\n";
    return out;
}

// ` name="v"`, v in pixels.
void Coordinate(std::string& out, const char* name, double v) {
    out += ' ';
    out += name;
    out += "=\"";
    Number(out, v);
    out += '"';
}

std::string LineText(const ScreenLine& l) {
    std::string out = "<line";
    Coordinate(out, "x1", l.from.x), Coordinate(out, "y1", l.from.y);
    Coordinate(out, "x2", l.to.x), Coordinate(out, "y2", l.to.y);
    out += " stroke=\"" + HexColour(l.colour) + "\"/>\n";
    return out;
}

std::string DotText(const ScreenDot& p) {
    std::string out = "<circle";
    Coordinate(out, "cx", p.at.x), Coordinate(out, "cy", p.at.y);
    out += " r=\"2\" fill=\"" + HexColour(p.colour) + "\"/>\n";
    return out;
}

// Shoelace formula; the absolute value makes clockwise and counter-clockwise outlines weigh alike.
// Example: a 10 by 10 square gives 100.
double ScreenArea(const std::vector<Point2>& points) {
    double twice = 0;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        twice += points[j].x * points[i].y - points[i].x * points[j].y;
    return std::fabs(twice) / 2;
}

// How much of one view's picture its panel shows.
struct PanelCounts {
    std::size_t faces = 0, lines = 0, dots = 0;
};

struct PanelText {
    std::string text;
    // shown counts what made it into the text; drawn counts each distinct element.
    PanelCounts drawn, shown;  // drawn: distinct elements of the picture
    bool cut = false;
};

// One view's elements in the painter's order. An element the code draws
// again where it already is (a loop, a routine called over and over) is
// written once; when the rest does not fit the budget, the largest faces
// and longest lines are kept, since the small ones are the least seen.
PanelText WritePanel(const Drawing& d, const Picture& picture, const SvgOptions& options, std::size_t budget) {
    enum class Kind : std::uint8_t { Face, Line, Dot };
    struct Element {
        Kind kind;
        std::size_t index;
        std::size_t bytes;
        double weight;
    };
    auto text = [&](Kind kind, std::size_t i) {
        switch (kind) {
            case Kind::Face: return FaceText(d, picture.faces[i], options);
            case Kind::Line: return LineText(picture.lines[i]);
            case Kind::Dot: return DotText(picture.dots[i]);
        }
        return std::string();
    };
    std::vector<Element> distinct;
    std::unordered_set<std::size_t> seen;
    std::size_t total = 0;
    PanelText panel;
    auto consider = [&](Kind kind, std::size_t i, double weight, std::size_t& count) {
        std::string t = text(kind, i);
        // An element whose text hashes like one already taken is skipped, so a face drawn again at
        // the same place is written only once.
        if (!seen.insert(std::hash<std::string>{}(t)).second) return;
        distinct.push_back({kind, i, t.size(), weight});
        total += t.size();
        ++count;
    };
    for (std::size_t i = 0; i < picture.faces.size(); ++i)
        consider(Kind::Face, i, ScreenArea(picture.faces[i].points), panel.drawn.faces);
    for (std::size_t i = 0; i < picture.lines.size(); ++i) {
        const ScreenLine& l = picture.lines[i];
        consider(Kind::Line, i, std::hypot(l.to.x - l.from.x, l.to.y - l.from.y), panel.drawn.lines);
    }
    // Every dot weighs 4, so dots rank below faces larger than 4 square pixels and lines longer
    // than 4 pixels.
    for (std::size_t i = 0; i < picture.dots.size(); ++i) consider(Kind::Dot, i, 4.0, panel.drawn.dots);

    // Greedy by weight: each element, heaviest first, is kept if it still fits, so a small later
    // one can use room that a larger one did not fit. Example: budget 100 and sizes 60, 50, 30 in
    // weight order keep 60 and 30.
    std::vector<bool> keep(distinct.size(), true);
    if (total > budget) {
        panel.cut = true;
        std::vector<std::size_t> order(distinct.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return distinct[a].weight > distinct[b].weight; });
        std::size_t used = 0;
        for (std::size_t k : order) {
            keep[k] = used + distinct[k].bytes <= budget;
            if (keep[k]) used += distinct[k].bytes;
        }
    }
    // Kept elements are written in the picture's order, not the weight order, so cutting never
    // changes which face covers another.
    for (std::size_t k = 0; k < distinct.size(); ++k) {
        if (!keep[k]) continue;
        const Element& e = distinct[k];
        // The text is built again here, not stored from the first pass.
        panel.text += text(e.kind, e.index);
        ++(e.kind == Kind::Face ? panel.shown.faces : e.kind == Kind::Line ? panel.shown.lines : panel.shown.dots);
    }
    // Nothing was cut, so the shown counts equal the drawn ones.
    if (!panel.cut) panel.shown = panel.drawn;
    return panel;
}

// Hashing and comparing an element by what the sheet shows of it.
template <typename T>
std::size_t HashOf(const T& e);
template <typename T>
bool Same(const T& a, const T& b);

// Each value is folded in by multiply and xor, so the order of the values changes the hash.
void Mix(std::size_t& h, double v) { h = h * 1000003u ^ std::hash<double>{}(v); }
void Mix(std::size_t& h, Vec3 v) { Mix(h, v.x), Mix(h, v.y), Mix(h, v.z); }
// The four channels are packed into one integer before mixing.
void Mix(std::size_t& h, Rgba c) { h = h * 1000003u ^ static_cast<std::size_t>(c.r << 24 | c.g << 16 | c.b << 8 | c.a); }
// Exact equality: positions that differ by rounding count as different elements.
bool SameAt(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

template <>
std::size_t HashOf(const DrawnPolygon& p) {
    // The hash covers offset, colour and positions, all of which Same also compares, so equal
    // polygons always hash alike; Same also checks the part and the vertex count.
    std::size_t h = static_cast<std::size_t>(p.offset);
    Mix(h, p.colour);
    for (const DrawnVertex& v : p.vertices) Mix(h, v.at);
    return h;
}
template <>
bool Same(const DrawnPolygon& a, const DrawnPolygon& b) {
    if (a.offset != b.offset || a.part != b.part || !(a.colour == b.colour) || a.vertices.size() != b.vertices.size())
        return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
        if (!SameAt(a.vertices[i].at, b.vertices[i].at)) return false;
    return true;
}
template <>
std::size_t HashOf(const DrawnLine& l) {
    std::size_t h = 0;
    Mix(h, l.colour), Mix(h, l.from), Mix(h, l.to);
    return h;
}
template <>
bool Same(const DrawnLine& a, const DrawnLine& b) {
    return a.colour == b.colour && SameAt(a.from, b.from) && SameAt(a.to, b.to);
}
template <>
std::size_t HashOf(const DrawnPoint& p) {
    std::size_t h = 0;
    Mix(h, p.colour), Mix(h, p.at);
    return h;
}
template <>
bool Same(const DrawnPoint& a, const DrawnPoint& b) {
    return a.colour == b.colour && SameAt(a.at, b.at);
}

// The first of each set of equal elements, in order.
template <typename T>
std::vector<T> Distinct(const std::vector<T>& all) {
    // The set holds indices, but hashes and compares the elements they point to.
    auto hash = [&](std::size_t i) { return HashOf(all[i]); };
    auto equal = [&](std::size_t a, std::size_t b) { return Same(all[a], all[b]); };
    std::unordered_set<std::size_t, decltype(hash), decltype(equal)> seen(all.size(), hash, equal);
    std::vector<T> kept;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (seen.insert(i).second) kept.push_back(all[i]);
    return kept;
}

// What the code drew, each element once: a loop or a routine called over
// and over draws the same faces where they already are, and only costs
// time to project again.
Drawing DistinctElements(const Drawing& d) {
    Drawing out;
    out.polygons = Distinct(d.polygons);
    out.lines = Distinct(d.lines);
    out.points = Distinct(d.points);
    // Parts and textures are copied whole, so the part indices the elements hold stay valid.
    out.parts = d.parts;
    out.textures = d.textures;
    return out;
}

std::string Count(std::size_t n) {
    std::string out;
    // The count with thousands separators, no decimals.
    AppendThousands(out, static_cast<double>(n), 0);
    return out;
}

// "Front: 1,200 of 5,000 faces, 3 of 10 lines" for a view that was cut.
std::string CutNote(const char* caption, const PanelText& p) {
    std::string note = std::string(caption) + ": ";
    bool first = true;
    auto part = [&](std::size_t shown, std::size_t drawn, const char* what) {
        // A kind shown in full is left out of the note.
        if (shown == drawn) return;
        if (!first) note += ", ";
        note += Count(shown) + " of " + Count(drawn) + " " + what;
        first = false;
    };
    part(p.shown.faces, p.drawn.faces, "faces");
    part(p.shown.lines, p.drawn.lines, "lines");
    part(p.shown.dots, p.drawn.dots, "dots");
    return note;
}

// The parts in the order the code drew them, each with the colour of its
// first face and its number of faces.
void WriteLegend(std::string& out, const Drawing& d, double left, double top, double height) {
    // Face count per part; a part with no face keeps the grey swatch.
    std::vector<int> faces(d.parts.size(), 0);
    std::vector<Rgba> colour(d.parts.size(), Rgba{160, 160, 160, 255});
    for (const auto& p : d.polygons) {
        if (p.part < 0) continue;
        if (faces[static_cast<std::size_t>(p.part)]++ == 0) colour[static_cast<std::size_t>(p.part)] = p.colour;
    }
    out += "<g font-family=\"monospace\" font-size=\"12\">\n<text x=\"" + Format("%1.0f", {left}) + "\" y=\"" +
           Format("%1.0f", {top + 14}) + "\" font-weight=\"bold\">Parts</text>\n";
    // Lines left after the heading and one spare line; example: a height of 720 gives (720 − 32) /
    // 16 = 43.
    const auto room = static_cast<std::size_t>(std::max(0.0, (height - 2 * kLegendLine) / kLegendLine));
    // When parts overflow, one line is given up for the "... more" line. Example: 50 parts and
    // room 43 show 42 and "... 8 more".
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

std::string XmlText(std::string_view text) {
    static constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    // ASCII bytes are escaped or passed through; any other byte starts a UTF-8 sequence that is
    // checked whole.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                default:
                    // Control characters other than tab and the line ends are not XML characters.
                    if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += static_cast<char>(c);
                    else out += kReplacement;
            }
            ++i;
            continue;
        }
        // A UTF-8 sequence: its length from the lead byte, the shortest
        // form only, no surrogates, nothing past U+10FFFF, and not U+FFFE or U+FFFF.
        const std::size_t length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        std::uint32_t cp = length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        // A sequence cut short by the end of the text is invalid.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            valid = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong three- and four-byte forms, surrogates, values past U+10FFFF and the two
        // noncharacters are rejected here.
        valid = valid && !(length == 3 && cp < 0x800) && !(length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) &&
                !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
        if (valid) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Only the lead byte is replaced; the bytes after it are examined again from the next
            // position.
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string FaceTitle(const Drawing& d, const DrawnPolygon& polygon, const std::vector<ListingLine>& listing) {
    // The listing must be sorted by offset for this binary search.
    auto at = std::lower_bound(listing.begin(), listing.end(), polygon.offset,
                               [](const ListingLine& l, std::int64_t offset) { return l.offset < offset; });
    // Without a listing line at exactly this offset, the title is the offset's label alone.
    if (at == listing.end() || at->offset != polygon.offset) return OffsetLabel(polygon.offset);
    std::string title;
    if (polygon.part >= 0 && static_cast<std::size_t>(polygon.part) < d.parts.size())
        title = "part " + OffsetLabel(d.parts[static_cast<std::size_t>(polygon.part)].offset) + ", ";
    return title + "listing line " + Format("%d", {static_cast<long long>(at->line)});
}

std::optional<ViewSide> ParseViewSide(std::string_view text) {
    if (text == "front") return ViewSide::Front;
    if (text == "side") return ViewSide::Side;
    if (text == "top") return ViewSide::Top;
    if (text == "iso") return ViewSide::Iso;
    return std::nullopt;
}

Camera CameraFor(ViewSide side) {
    switch (side) {
        // Front looks from the front, Side from port, and Top straight down; all three at pitch 0
        // or 90, so they are orthographic elevations.
        case ViewSide::Front: return {180, 0, 1};
        case ViewSide::Side: return {90, 0, 1};
        case ViewSide::Top: return {0, 90, 1};
        case ViewSide::Iso: return {135, 30, 1};
    }
    return {};
}

std::string DrawingToSvg(const Drawing& drawn, const SvgOptions& options) {
    const Drawing d = DistinctElements(drawn);
    std::vector<Panel> panels;
    const double top = kTitleHeight;
    auto panel = [&](ViewSide side, double column, double row) {
        panels.push_back({side, CaptionOf(side),
                          {column * kPanelWidth, top + row * kPanelHeight + kCaptionHeight, kPanelWidth,
                           kPanelHeight - kCaptionHeight}});
    };
    // A chosen side gives a single panel; otherwise the four views sit in a two-by-two grid.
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
    // The smallest fit among the non-isometric views, so the drawing fits each of them at the one
    // scale.
    for (const Panel& p : panels) {
        if (p.side == ViewSide::Iso) continue;
        double s = FitToViewport(d, CameraFor(p.side), p.viewport).pixelsPerMetre;
        orthoScale = orthoScale == 0 ? s : std::min(orthoScale, s);
    }

    // Each view's elements first: the sheet's height depends on whether
    // any of them had to be cut.
    const std::size_t budget = options.budget / panels.size();
    std::vector<PanelText> texts;
    std::string note;
    for (const Panel& p : panels) {
        Camera camera = CameraFor(p.side);
        Framing framing = FitToViewport(d, camera, p.viewport);
        // orthoScale stays 0 only when the single panel is isometric, which keeps its own fit.
        if (p.side != ViewSide::Iso && orthoScale > 0) framing.pixelsPerMetre = orthoScale;
        texts.push_back(WritePanel(d, Project(d, camera, p.viewport, framing, options.shading), options, budget));
        if (texts.back().cut) note += (note.empty() ? "" : "; ") + CutNote(p.caption, texts.back());
    }
    // Room for two note lines and 8 units below the panels.
    const double sheetHeight = height + (note.empty() ? 0 : 2 * kNoteLine + 8);

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Format("%1.0f", {width}) + "\" height=\"" +
           Format("%1.0f", {sheetHeight}) + "\" viewBox=\"0 0 " + Format("%1.0f", {width}) + " " +
           Format("%1.0f", {sheetHeight}) + "\">\n";
    out += "<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
    out += "<text x=\"10\" y=\"22\" font-family=\"sans-serif\" font-size=\"16\" font-weight=\"bold\">" +
           XmlText(options.title) + "</text>\n";
    for (std::size_t k = 0; k < panels.size(); ++k) {
        const Panel& p = panels[k];
        out += "<g>\n<rect x=\"" + Format("%1.0f", {p.viewport.left + 4}) + "\" y=\"" +
               Format("%1.0f", {p.viewport.top - kCaptionHeight + 4}) + "\" width=\"" +
               Format("%1.0f", {p.viewport.width - 8}) + "\" height=\"" + Format("%1.0f", {kPanelHeight - 8}) +
               "\" fill=\"#F4F6F8\" stroke=\"#C0C4C8\"/>\n";
        out += "<text x=\"" + Format("%1.0f", {p.viewport.left + 12}) + "\" y=\"" +
               Format("%1.0f", {p.viewport.top - 2}) + "\" font-family=\"sans-serif\" font-size=\"13\">" +
               p.caption + "</text>\n";
        out += "<g stroke-width=\"0.5\" stroke-linejoin=\"round\">\n";
        out += texts[k].text;
        // The panel's text is freed as soon as it has been copied into the sheet.
        std::string().swap(texts[k].text);
        out += "</g>\n</g>\n";
    }
    if (!note.empty()) {
        out += "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#A01010\">\n<text x=\"10\" y=\"" +
               Format("%1.0f", {height + kNoteLine}) +
               "\">Too much for one sheet: each view shows its largest faces and longest lines (the rest are "
               "smaller); export the model for all of it.</text>\n<text x=\"10\" y=\"" +
               Format("%1.0f", {height + 2 * kNoteLine}) + "\">" + XmlText(note) + "</text>\n</g>\n";
    }
    // The legend sits to the right of the panels and as tall as them.
    WriteLegend(out, d, columns * kPanelWidth + 10, top, rows * kPanelHeight);
    out += "</svg>\n";
    return out;
}

}  // namespace quorvel
