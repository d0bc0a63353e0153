// The evaluator's drawing: points, polygons, lines, the FS2000 vertex,
// material and texture lists, colours and textures.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "model/instruction_codes.hpp"
#include "view/colours.hpp"
#include "view/walker.hpp"

namespace quorvel {

namespace {

// Texture co-ordinates of the classic polygons count texels of a 256 x 256
// texture, from its top left corner.
constexpr double kTexels = 256.0;
// The alpha that Paint gives every colour while Transparency is on.
constexpr std::uint8_t kHalfTransparent = 128;

// Zero bytes are dropped, not treated as the end: all bytes from `from` up to `to` are read.
std::string NameFromBytes(const std::uint8_t* from, const std::uint8_t* to) {
    std::string name;
    for (const std::uint8_t* p = from; p < to; ++p)
        if (*p) name += static_cast<char>(*p);
    return name;
}

Rgba FromUnitReals(const float* f) {
    // Each real is clamped to 0..1 and rounded: 0.5 gives 0.5 * 255 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {byte(f[0]), byte(f[1]), byte(f[2]), byte(f[3])};
}

}  // namespace

// Parts are keyed by the offset of the instruction that gave the points; reaching the same
// instruction again, through a second call, adds no part but raises its visit, so the second pass
// draws with visit 2. Polygons, lines and points drawn afterwards take pointsPart_ and
// pointsVisit_.
void Walker::EnterPart(std::int64_t offset) {
    auto [it, added] = partIndex_.try_emplace(offset, static_cast<int>(d_.parts.size()));
    if (added) {
        d_.parts.push_back({offset});
        partVisits_.push_back(0);
    }
    pointsPart_ = it->second;
    pointsVisit_ = ++partVisits_[static_cast<std::size_t>(pointsPart_)];
}

int Walker::Texture(const std::string& name) {
    // The same name always gets the same index into d_.textures, whichever instruction names it.
    auto [it, added] = textureIndex_.try_emplace(name, static_cast<int>(d_.textures.size()));
    if (added) d_.textures.push_back(name);
    return it->second;
}

// The vertex count grows only when the new vertices fit. Once the limit is passed, Stop records
// ElementLimit at next_ and ends the walk, and the element is not drawn.
bool Walker::Room(std::size_t vertices) {
    if (vertexCount_ + static_cast<std::int64_t>(vertices) > limits_.vertices) {
        Stop(WalkEnd::ElementLimit, next_);
        return false;
    }
    vertexCount_ += static_cast<std::int64_t>(vertices);
    return true;
}

Rgba Walker::Paint(Rgba base) const {
    Rgba c = Shade(base, brightness_);
    // Brightness is applied first; transparency then replaces alpha whatever the base colour held.
    if (transparent_) c.a = kHalfTransparent;
    return c;
}

// Drawn units are turned into metres before placing: with 256 units per metre, (512, 0, 0) becomes
// (2, 0, 0), and then the current placement applies.
Vec3 Walker::InModel(Vec3 units) const { return Place(Current(), units * (1 / unitsPerMetre_)); }

Vec3 Walker::NormalInModel(Vec3 direction) const {
    Vec3 n = Turn(Current(), direction);
    const double length = std::sqrt(quorvel::Dot(n, n));
    // A zero or non-finite length gives the zero vector, which callers read as "no normal".
    return length > 0 && std::isfinite(length) ? n * (1 / length) : Vec3{};
}

// Points, and VecPoints whose points carry a normal (a unit of 32767) after
// their position.
void Walker::Points(const Instruction& in) {
    EnterPart(in.offset);
    const bool normals = in.code == op::VecPoints;
    const std::int64_t first = in.Int(0);
    const std::uint32_t n = in.ItemCount();
    // Point numbers are 16-bit words, so points past 65535 cannot be named and are not stored.
    // With first 10 and four items, points 10 to 13 are set.
    const std::int64_t last = std::min<std::int64_t>(first + n, 65536);
    // points_ only grows, so points set earlier stay available to later polygons.
    if (last > static_cast<std::int64_t>(points_.size())) points_.resize(static_cast<std::size_t>(last));
    const std::uint8_t* item = in.Items();
    for (std::int64_t k = first; k < last; ++k, item += in.info->itemSize) {
        PlacedPoint p;
        p.at = InModel({static_cast<double>(PeekI16(item)), static_cast<double>(PeekI16(item + 2)),
                        static_cast<double>(PeekI16(item + 4))});
        if (normals) {
            p.normal = NormalInModel({static_cast<double>(PeekI16(item + 6)), static_cast<double>(PeekI16(item + 8)),
                                      static_cast<double>(PeekI16(item + 10))});
            // A normal of zero length leaves hasNormal false, so the vertex is not shaded by a
            // normal.
            p.hasNormal = quorvel::Dot(p.normal, p.normal) > 0;
        }
        points_[static_cast<std::size_t>(k)] = p;
    }
}

// Poly, ShadedPoly, VecPoly and the textured forms: point numbers, and in the
// textured forms two texture co-ordinates per vertex.
void Walker::Polygon(const Instruction& in, bool textured, bool shaded) {
    const std::uint32_t n = in.ItemCount();
    if (n < 3) return;
    DrawnPolygon poly;
    poly.vertices.reserve(n);
    const std::uint8_t* item = in.Items();
    for (std::uint32_t k = 0; k < n; ++k, item += in.info->itemSize) {
        std::uint16_t number = PeekU16(item);
        // One unknown point number drops the whole polygon; because this comes before Room,
        // nothing is counted against the vertex limit.
        if (number >= points_.size() || !points_[number]) return;  // a point never given
        const PlacedPoint& p = *points_[number];
        DrawnVertex v;
        v.at = p.at;
        v.normal = p.normal;
        v.hasNormal = p.hasNormal;
        // Texel counts become fractions of the texture: 128 gives 0.5.
        if (textured) v.u = PeekI16(item + 2) / kTexels, v.v = PeekI16(item + 4) / kTexels;
        poly.vertices.push_back(v);
    }
    if (!Room(n)) return;
    poly.textured = textured;
    poly.texture = textured ? texture_ : -1;
    // The colour given by LoadBitMap applies only to textured polygons; Bitmap clears it, and then
    // fill_ is used.
    poly.colour = Paint(textured && textureColour_ ? *textureColour_ : fill_);
    poly.shaded = shaded;
    poly.offset = in.offset;
    poly.code = in.code;
    poly.part = pointsPart_;
    poly.visit = pointsVisit_;
    d_.polygons.push_back(std::move(poly));
}

// MoveToPt and DrawToPt: the outline of a surface between StartSurface and
// EndSurface, lines elsewhere.
void Walker::SurfaceStep(const Instruction& in, bool draw) {
    auto number = static_cast<std::uint16_t>(in.Int(0));
    if (number >= points_.size() || !points_[number]) return;
    Vec3 p = points_[number]->at;
    if (inSurface_) {
        // A MoveToPt inside a surface starts its outline over.
        if (!draw) surface_.clear();
        surface_.push_back(p);
    } else if (draw && pen_ && Room(2)) {
        d_.lines.push_back({*pen_, p, line_, in.offset, pointsPart_, pointsVisit_});
    }
    // The pen moves on every step, inside surfaces too, so a line after EndSurface starts from the
    // outline's last point.
    pen_ = p;
}

void Walker::EndSurface() {
    inSurface_ = false;
    // An outline of fewer than three points draws nothing.
    if (surface_.size() < 3 || !Room(surface_.size())) return;
    DrawnPolygon poly;
    for (Vec3 p : surface_) {
        DrawnVertex v;
        v.at = p;
        poly.vertices.push_back(v);
    }
    poly.colour = Paint(fill_);
    poly.offset = surfaceOffset_;
    // Surface polygons are tagged with StartSurface and its offset, since neither MoveToPt nor
    // DrawToPt drew the whole face.
    poly.code = op::StartSurface;
    poly.part = pointsPart_;
    poly.visit = pointsVisit_;
    d_.polygons.push_back(std::move(poly));
    surface_.clear();
}

void Walker::Dot(const Instruction& in) {
    if (!Room(1)) return;
    // Dot takes its position straight from its operands, not from the points table.
    Vec3 at = InModel({static_cast<double>(in.Int(0)), static_cast<double>(in.Int(1)), static_cast<double>(in.Int(2))});
    d_.points.push_back({at, Paint(fill_), in.offset, pointsPart_, pointsVisit_});
}

// Light: a point of the light's colour (c2, c1, c0 are red, green and blue).
void Walker::Light(const Instruction& in) {
    if (!Room(1)) return;
    Vec3 at = InModel({in.Real(1), in.Real(2), in.Real(3)});
    // Alpha is 255 and Paint is not used, so brightness and transparency do not change a light.
    Rgba c{static_cast<std::uint8_t>(in.Int(9)), static_cast<std::uint8_t>(in.Int(8)),
           static_cast<std::uint8_t>(in.Int(7)), 255};
    d_.points.push_back({at, c, in.offset, pointsPart_, pointsVisit_});
}

// VertexList: eight reals per vertex, the position first and the texture
// co-ordinates last (the three between are its normal).
void Walker::VertexList(const Instruction& in) {
    // Each VertexList replaces the one before; index lists refer to the latest. Each item holds
    // its position at bytes 0 to 8, its normal at 12 to 20, and u and v at 24 and 28.
    vertexList_.clear();
    const std::uint32_t n = in.ItemCount();
    vertexList_.reserve(n);
    const std::uint8_t* item = in.Items();
    for (std::uint32_t k = 0; k < n; ++k, item += in.info->itemSize)
        vertexList_.push_back({{PeekF32(item), PeekF32(item + 4), PeekF32(item + 8)},
                               {PeekF32(item + 12), PeekF32(item + 16), PeekF32(item + 20)},
                               PeekF32(item + 24), PeekF32(item + 28)});
}

// MaterialList: seventeen reals per material; the first four are its
// diffuse red, green, blue and alpha from 0 to 1.
void Walker::MaterialList(const Instruction& in) {
    materials_.clear();
    const std::uint8_t* item = in.Items();
    for (std::uint32_t k = 0; k < in.ItemCount(); ++k, item += in.info->itemSize) {
        float f[4] = {PeekF32(item), PeekF32(item + 4), PeekF32(item + 8), PeekF32(item + 12)};
        materials_.push_back(FromUnitReals(f));
    }
}

void Walker::TextureList(const Instruction& in) {
    listTextures_.clear();
    const std::uint8_t* item = in.Items();
    for (std::uint32_t k = 0; k < in.ItemCount(); ++k, item += in.info->itemSize) {
        // A texture name starts 16 bytes into its item and ends at the first zero byte, or at the
        // item's end if there is none.
        const std::uint8_t* name = item + 16;
        const std::uint8_t* stop = std::find(name, item + in.info->itemSize, std::uint8_t{0});
        listTextures_.push_back(Texture(NameFromBytes(name, stop)));
    }
}

void Walker::SetMaterial(const Instruction& in) {
    std::int64_t m = in.Int(0), t = in.Int(1);
    material_.reset();
    // An index outside the material list leaves no material, so IndexList falls back to fill_; an
    // index outside the texture list gives -1.
    if (m >= 0 && m < static_cast<std::int64_t>(materials_.size())) material_ = materials_[static_cast<std::size_t>(m)];
    listTexture_ = t >= 0 && t < static_cast<std::int64_t>(listTextures_.size()) ? listTextures_[static_cast<std::size_t>(t)] : -1;
}

// DrawTriList and DrawLineList: indices counted from the first vertex field
// into the last VertexList.
void Walker::IndexList(const Instruction& in, bool triangles) {
    const std::int64_t first = in.Int(0);
    const std::uint32_t m = in.ItemCount();
    const std::uint8_t* items = in.Items();
    auto vertex = [&](std::uint32_t k) -> const ListVertex* {
        // Each index is offset by the first field: first 100 and index 5 name vertex 105.
        std::int64_t i = first + PeekU16(items + in.info->itemSize * k);
        return i >= 0 && i < static_cast<std::int64_t>(vertexList_.size()) ? &vertexList_[static_cast<std::size_t>(i)]
                                                                            : nullptr;
    };
    // Only triangle lists start a part; line lists keep the part of what came before.
    if (triangles) EnterPart(in.offset);
    Rgba colour = Paint(material_ ? *material_ : fill_);
    const std::uint32_t group = triangles ? 3 : 2;
    // Items that do not fill a group are left over: seven triangle indices draw two triangles and
    // ignore the last index.
    for (std::uint32_t k = 0; k + group <= m; k += group) {
        const ListVertex* v[3] = {vertex(k), vertex(k + 1), triangles ? vertex(k + 2) : nullptr};
        // A group that names a vertex outside the list is skipped, and the rest are still drawn.
        if (!v[0] || !v[1] || (triangles && !v[2])) continue;
        if (!Room(group)) return;
        if (!triangles) {
            d_.lines.push_back({InModel(v[0]->at), InModel(v[1]->at), colour, in.offset, pointsPart_, pointsVisit_});
            continue;
        }
        DrawnPolygon poly;
        for (const ListVertex* lv : v) {
            DrawnVertex dv{.at = InModel(lv->at), .u = lv->u, .v = lv->v, .normal = NormalInModel(lv->normal)};
            dv.hasNormal = quorvel::Dot(dv.normal, dv.normal) > 0;
            poly.vertices.push_back(dv);
        }
        poly.colour = colour;
        poly.texture = listTexture_;
        // These polygons count as textured even when listTexture_ is -1.
        poly.textured = true;
        poly.shaded = true;
        poly.offset = in.offset;
        poly.code = in.code;
        poly.part = pointsPart_;
        poly.visit = pointsVisit_;
        d_.polygons.push_back(std::move(poly));
    }
}

// Bitmap: the characters of its name and extension fields, without blanks,
// in lower case.
void Walker::Bitmap(const Instruction& in) {
    std::string name;
    for (const OperandField& f : in.info->Fields()) {
        if (f.type != FieldType::Chars) continue;
        for (int k = 0; k < f.width; ++k) {
            auto c = static_cast<unsigned char>(in.bytes[f.offset + k]);
            // Blanks and control bytes are dropped and letters lowered, so case and padding do not
            // make a second texture index.
            if (c > 32) name += static_cast<char>(std::tolower(c));
        }
    }
    texture_ = Texture(name);
    textureColour_.reset();
}

// LoadBitMap: the name after the fixed fields, and a colour whose red,
// green and blue are c0, c2 and c3 (c1 selects, as in RGBSColor).
void Walker::LoadBitMap(const Instruction& in) {
    // An instruction shorter than its fixed fields is ignored, leaving the texture as it was.
    if (in.length < in.info->baseLength) return;
    texture_ = Texture(NameFromBytes(in.Items(), in.bytes + in.length));
    textureColour_ = Rgba{static_cast<std::uint8_t>(in.Int(3)), static_cast<std::uint8_t>(in.Int(5)),
                          static_cast<std::uint8_t>(in.Int(6)), 255};
}

void Walker::Colour(const Instruction& in) {
    auto palette = [&] { return PaletteColour(static_cast<std::uint8_t>(in.Int(0)), static_cast<std::uint8_t>(in.Int(1))); };
    auto rgb = [&] {
        return Rgba{static_cast<std::uint8_t>(in.Int(0)), static_cast<std::uint8_t>(in.Int(2)),
                    static_cast<std::uint8_t>(in.Int(3)), 255};
    };
    switch (in.code) {
        case op::ShadedColor:
        case op::ShadedColorAlt:
        case op::SurfaceColor: fill_ = palette(); return;
        case op::LineColor: line_ = palette(); return;
        case op::RGBSColor: fill_ = rgb(); return;
        case op::RGBLColor: line_ = rgb(); return;
        // 32767 gives full brightness, 16384 about half; negative values clamp to 0.
        case op::Brightness: brightness_ = std::clamp(static_cast<double>(in.Int(0)) / 32767.0, 0.0, 1.0); return;
        case op::LoadSurfaceColor:
        case op::LoadShadedColor: {  // the colour pair in a variable
            std::uint16_t w = vars_.Word(static_cast<std::uint16_t>(in.Int(0)));
            // The low byte is the first palette argument and the high byte the second: word 0x0312
            // gives PaletteColour(0x12, 0x03).
            fill_ = PaletteColour(static_cast<std::uint8_t>(w & 0xFF), static_cast<std::uint8_t>(w >> 8));
            return;
        }
        // Any nonzero operand turns transparency on, and it stays on until a Transparency with 0.
        case op::Transparency: transparent_ = in.Int(0) != 0; return;
        default: return;
    }
}

}  // namespace quorvel
