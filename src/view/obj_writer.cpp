#include "view/obj_writer.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <tuple>
#include <vector>

#include "common/text_format.hpp"
#include "view/colours.hpp"

namespace quorvel {

namespace {

// Indices of distinct values, 1-based as OBJ counts them, in first-seen order.
template <typename Key>
class Numbering {
public:
    std::size_t Of(const Key& key, bool& added) {
        auto [it, inserted] = index_.try_emplace(key, index_.size() + 1);
        added = inserted;
        return it->second;
    }

private:
    std::map<Key, std::size_t> index_;
};

void Real(std::string& out, double v) { AppendFixed(out, v, 6); }

std::string Safe(std::string_view name) {
    std::string out;
    for (char c : name) out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// A name or title as OBJ and MTL take it: on one line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = '_';
    return text;
}

struct Material {
    Rgba colour;
    int texture;
    bool operator<(const Material& o) const {
        return std::tie(colour.r, colour.g, colour.b, colour.a, texture) <
               std::tie(o.colour.r, o.colour.g, o.colour.b, o.colour.a, o.texture);
    }
};

std::string MaterialName(const Drawing& d, const Material& m) {
    std::string name = m.texture >= 0 ? "texture_" + Safe(d.textures[static_cast<std::size_t>(m.texture)]) + "_"
                                      : std::string("colour_");
    name += HexColour(m.colour).substr(1);
    if (m.colour.a < 255) {
        name += "_a";
        AppendHexUpper(name, m.colour.a, 2);
    }
    return name;
}

void WriteMaterial(std::string& mtl, const Drawing& d, const Material& m, const std::string& name) {
    mtl += "newmtl " + name + "\nKd";
    for (std::uint8_t c : {m.colour.r, m.colour.g, m.colour.b}) {
        mtl += ' ';
        AppendFixed(mtl, c / 255.0, 4);
    }
    mtl += "\nKa 0.0000 0.0000 0.0000\nd ";
    AppendFixed(mtl, m.colour.a / 255.0, 4);
    mtl += "\nillum 1\n";
    if (m.texture >= 0) {
        mtl += "map_Kd " + OneLine(d.textures[static_cast<std::size_t>(m.texture)]) + "\n";
    }
    mtl += "\n";
}

// An element of the drawing, in the group of its part's visit.
struct Placed {
    int part;
    int visit;
    std::uint8_t kind;  // 0 face, 1 line, 2 point: the order within a group
    std::size_t index;
};

}  // namespace

ObjFiles DrawingToObj(const Drawing& d, const std::string& mtlName, const std::string& title) {
    ObjFiles files;
    // Vertices, texture co-ordinates and normals first, then the elements
    // that use them.
    std::string verts, obj;
    files.mtl = "# " + OneLine(title) + "\n\n";

    Numbering<std::tuple<double, double, double>> positions, normals;
    Numbering<std::pair<double, double>> uvs;
    Numbering<Material> materials;
    auto number = [&](auto& numbering, auto key, const char* statement, std::initializer_list<double> values) {
        bool added = false;
        std::size_t i = numbering.Of(key, added);
        if (added) {
            verts += statement;
            for (double v : values) verts += ' ', Real(verts, v);
            verts += '\n';
        }
        return i;
    };
    // z changes sign for the right-handed file, in normals as in positions.
    auto vertex = [&](Vec3 p) { return number(positions, std::tuple{p.x, p.y, 0.0 - p.z}, "v", {p.x, p.y, 0.0 - p.z}); };
    auto normal = [&](Vec3 n) { return number(normals, std::tuple{n.x, n.y, 0.0 - n.z}, "vn", {n.x, n.y, 0.0 - n.z}); };
    auto uv = [&](const DrawnVertex& v) { return number(uvs, std::pair{v.u, 1 - v.v}, "vt", {v.u, 1 - v.v}); };
    auto index = [&](std::size_t i) { AppendDecimal(obj, static_cast<std::int64_t>(i)); };

    std::string material;
    auto use = [&](Rgba colour, int texture) {
        Material m{colour, texture};
        bool added = false;
        materials.Of(m, added);
        std::string name = MaterialName(d, m);
        if (added) WriteMaterial(files.mtl, d, m, name);
        if (name != material) obj += "usemtl " + name + "\n", material = name;
    };

    // One group per visit of a part (a part drawn again by a routine called
    // twice is a group of its own), in the order the code drew them; faces,
    // then lines, then points within a group.
    std::vector<Placed> placed;
    placed.reserve(d.polygons.size() + d.lines.size() + d.points.size());
    for (std::size_t i = 0; i < d.polygons.size(); ++i) placed.push_back({d.polygons[i].part, d.polygons[i].visit, 0, i});
    for (std::size_t i = 0; i < d.lines.size(); ++i) placed.push_back({d.lines[i].part, d.lines[i].visit, 1, i});
    for (std::size_t i = 0; i < d.points.size(); ++i) placed.push_back({d.points[i].part, d.points[i].visit, 2, i});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.part, a.visit, a.kind) < std::tie(b.part, b.visit, b.kind);
    });
    std::pair<int, int> group{-2, 0};
    for (const Placed& e : placed) {
        if (std::pair{e.part, e.visit} != group) {
            group = {e.part, e.visit};
            std::string name = e.part >= 0 ? OffsetLabel(d.parts[static_cast<std::size_t>(e.part)].offset).substr(1)
                                           : std::string("unnamed");
            if (e.visit > 1) name += "_" + std::to_string(e.visit);
            obj += "g " + name + "\n";
            material.clear();
        }
        if (e.kind == 1) {
            const DrawnLine& l = d.lines[e.index];
            std::size_t a = vertex(l.from), b = vertex(l.to);
            use(l.colour, -1);
            obj += "l ", index(a), obj += ' ', index(b), obj += '\n';
            continue;
        }
        if (e.kind == 2) {
            const DrawnPoint& p = d.points[e.index];
            std::size_t a = vertex(p.at);
            use(p.colour, -1);
            obj += "p ", index(a), obj += '\n';
            continue;
        }
        const DrawnPolygon& p = d.polygons[e.index];
        // Normals only where every vertex has one: OBJ takes them for all or none.
        const bool withNormals =
            std::all_of(p.vertices.begin(), p.vertices.end(), [](const DrawnVertex& v) { return v.hasNormal; });
        std::vector<std::size_t> v, t, n;
        for (const auto& dv : p.vertices) {
            v.push_back(vertex(dv.at));
            if (p.textured) t.push_back(uv(dv));
            if (withNormals) n.push_back(normal(dv.normal));
        }
        use(p.colour, p.texture);
        // Mirroring z turns the winding round: faces the code winds clockwise
        // seen from outside are written counter-clockwise, as OBJ has them.
        obj += "f";
        for (std::size_t k = v.size(); k-- > 0;) {
            obj += ' ';
            index(v[k]);
            if (p.textured || withNormals) obj += '/';
            if (p.textured) index(t[k]);
            if (withNormals) obj += '/', index(n[k]);
        }
        obj += '\n';
    }
    files.obj = "# " + OneLine(title) + "\n# metres; y up, the nose towards -z\nmtllib " + OneLine(mtlName) + "\n" +
                verts + obj;
    return files;
}

}  // namespace quorvel
