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
        // The name as the code gives it, but on one line.
        std::string file = d.textures[static_cast<std::size_t>(m.texture)];
        for (char& c : file)
            if (static_cast<unsigned char>(c) < 0x20) c = '_';
        mtl += "map_Kd " + file + "\n";
    }
    mtl += "\n";
}

}  // namespace

ObjFiles DrawingToObj(const Drawing& d, const std::string& mtlName, const std::string& title) {
    ObjFiles files;
    // Vertices and texture co-ordinates first, then the faces that use them.
    std::string verts, obj;
    files.mtl = "# " + title + "\n\n";

    Numbering<std::tuple<double, double, double>> positions;
    Numbering<std::pair<double, double>> uvs;
    Numbering<Material> materials;
    auto vertex = [&](Vec3 p) {
        bool added = false;
        const double z = 0.0 - p.z;
        std::size_t i = positions.Of({p.x, p.y, z}, added);
        if (added) {
            verts += "v ";
            Real(verts, p.x), verts += ' ', Real(verts, p.y), verts += ' ', Real(verts, z), verts += '\n';
        }
        return i;
    };
    auto uv = [&](const DrawnVertex& v) {
        bool added = false;
        std::size_t i = uvs.Of({v.u, 1 - v.v}, added);
        if (added) {
            verts += "vt ";
            Real(verts, v.u), verts += ' ', Real(verts, 1 - v.v), verts += '\n';
        }
        return i;
    };

    // Faces grouped by part, in the order the code drew them within a part.
    std::vector<std::size_t> order(d.polygons.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return d.polygons[a].part < d.polygons[b].part; });
    int group = -2;
    std::string material;
    for (std::size_t i : order) {
        const DrawnPolygon& p = d.polygons[i];
        std::vector<std::size_t> v, t;
        for (const auto& dv : p.vertices) {
            v.push_back(vertex(dv.at));
            if (p.textured) t.push_back(uv(dv));
        }
        if (p.part != group) {
            group = p.part;
            obj += "g " + (group >= 0 ? OffsetLabel(d.parts[static_cast<std::size_t>(group)].offset).substr(1)
                                      : std::string("unnamed")) + "\n";
            material.clear();
        }
        Material m{p.colour, p.texture};
        bool added = false;
        materials.Of(m, added);
        std::string name = MaterialName(d, m);
        if (added) WriteMaterial(files.mtl, d, m, name);
        if (name != material) obj += "usemtl " + name + "\n", material = name;
        // Mirroring z turns the winding round: faces the code winds clockwise
        // seen from outside are written counter-clockwise, as OBJ has them.
        obj += "f";
        for (std::size_t k = v.size(); k-- > 0;) {
            obj += ' ';
            AppendDecimal(obj, static_cast<std::int64_t>(v[k]));
            if (p.textured) obj += '/', AppendDecimal(obj, static_cast<std::int64_t>(t[k]));
        }
        obj += '\n';
    }
    if (!d.lines.empty()) obj += "g lines\n";
    for (const DrawnLine& l : d.lines) {
        std::size_t a = vertex(l.from), b = vertex(l.to);
        obj += "l ";
        AppendDecimal(obj, static_cast<std::int64_t>(a));
        obj += ' ';
        AppendDecimal(obj, static_cast<std::int64_t>(b));
        obj += '\n';
    }
    files.obj = "# " + title + "\n# metres; y up, the nose towards -z\nmtllib " + mtlName + "\n" + verts + obj;
    return files;
}

}  // namespace quorvel
