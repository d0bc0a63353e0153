/*
 * Builds one glTF JSON text from a standing drawing and from frames drawn on request. Elements are
 * grouped by part offset and visit, and each group is turned into a byte string of kind letters,
 * colours and positions, so groups from different drawings compare by plain string equality.
 * SceneBuilder appends every accessor's bytes to one shared buffer and keeps each JSON array as a
 * list of strings, joining them only in Json. DrawingsToGltf makes a shown node for each standing
 * group. For each animation it then hides the standing nodes whose group differs at a frame, and
 * shows a hidden node that is built once for each distinct geometry.
 */
#include "view/gltf_writer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "common/text_format.hpp"

namespace quorvel {

namespace {

// A part's visit, named by the part's offset so that drawings of different
// states agree on it.
using GroupKey = std::pair<std::int64_t, int>;

// The elements of one group of a drawing, and their geometry as bytes, to
// tell whether two states draw the group alike.
struct Group {
    // Indices into the drawing's polygons, lines and points. geometry is filled in the order
    // GroupsOf walks them, so two groups are equal only when they hold the same elements, in the
    // same order, with the same colours and positions.
    std::vector<std::size_t> polygons, lines, points;
    std::string geometry;
};

// The double's bytes as the host stores them; geometry is only compared and used as a key within
// one run, never written out.
void Append(std::string& bytes, double v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
void Append(std::string& bytes, Vec3 v) { Append(bytes, v.x), Append(bytes, v.y), Append(bytes, v.z); }
void Append(std::string& bytes, Rgba c) { bytes += {static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b), static_cast<char>(c.a)}; }

std::map<GroupKey, Group> GroupsOf(const Drawing& d) {
    std::map<GroupKey, Group> groups;
    // Every element without a part gets offset -1, so all unnamed elements of one visit form a
    // single group.
    auto key = [&](int part, int visit) {
        return GroupKey{part >= 0 ? d.parts[static_cast<std::size_t>(part)].offset : -1, visit};
    };
    for (std::size_t i = 0; i < d.polygons.size(); ++i) {
        const DrawnPolygon& p = d.polygons[i];
        Group& g = groups[key(p.part, p.visit)];
        g.polygons.push_back(i);
        // A kind letter before each element keeps a face, a line and a point whose bytes happen to
        // match from reading alike.
        g.geometry += 'f';
        Append(g.geometry, p.colour);
        for (const DrawnVertex& v : p.vertices) Append(g.geometry, v.at);
    }
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DrawnLine& l = d.lines[i];
        Group& g = groups[key(l.part, l.visit)];
        g.lines.push_back(i);
        g.geometry += 'l';
        Append(g.geometry, l.colour), Append(g.geometry, l.from), Append(g.geometry, l.to);
    }
    for (std::size_t i = 0; i < d.points.size(); ++i) {
        const DrawnPoint& p = d.points[i];
        Group& g = groups[key(p.part, p.visit)];
        g.points.push_back(i);
        g.geometry += 'p';
        Append(g.geometry, p.colour), Append(g.geometry, p.at);
    }
    return groups;
}

// JSON has no literal for NaN or infinity, so those values are written as 0. Every number is
// written with six decimals.
std::string Real(double v) {
    std::string s;
    if (!std::isfinite(v)) v = 0;
    AppendFixed(s, v, 6);
    return s;
}

std::string GroupName(const GroupKey& k) {
    // OffsetLabel's leading ':' is dropped, so offset 0x1234 at visit 2 is named "L001234_2". A
    // first visit gets no suffix.
    std::string name = k.first >= 0 ? OffsetLabel(k.first).substr(1) : std::string("unnamed");
    if (k.second > 1) name += "_" + std::to_string(k.second);
    return name;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every three bytes become four characters, and the reserve is the exact output size. A final
// group of two bytes gives three characters and one '='; a final single byte gives two characters
// and "==".
std::string Base64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
        out += kBase64[(n >> 18) & 63];
        out += kBase64[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
    }
    return out;
}

// The scene as it is built: one buffer, and the JSON arrays that refer to it.
class SceneBuilder {
public:
    // A node with a mesh of one group's elements; its index.
    std::size_t Node(const Drawing& d, const Group& g, const std::string& name, bool shown) {
        // Faces are split by exact RGBA, so each colour becomes one triangle primitive with its
        // own material. The maps keep the order of the output fixed by colour.
        std::string primitives;
        // Faces by material, then lines, then points.
        std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>, std::vector<std::size_t>> byColour;
        for (std::size_t i : g.polygons) {
            const Rgba c = d.polygons[i].colour;
            byColour[{c.r, c.g, c.b, c.a}].push_back(i);
        }
        for (const auto& [colour, faces] : byColour) Faces(d, faces, Material(colour), primitives);
        std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>, std::vector<Vec3>> lines, points;
        for (std::size_t i : g.lines) {
            const DrawnLine& l = d.lines[i];
            auto& at = lines[{l.colour.r, l.colour.g, l.colour.b, l.colour.a}];
            at.push_back(l.from), at.push_back(l.to);
        }
        for (std::size_t i : g.points) {
            const DrawnPoint& p = d.points[i];
            points[{p.colour.r, p.colour.g, p.colour.b, p.colour.a}].push_back(p.at);
        }
        // Line ends were pushed in pairs, so each colour's list holds whole segments, as mode 1
        // reads them.
        for (const auto& [colour, at] : lines) Unindexed(at, 1, Material(colour), primitives);
        for (const auto& [colour, at] : points) Unindexed(at, 0, Material(colour), primitives);
        const std::size_t mesh = meshes_.size();
        meshes_.push_back("{\"name\":\"" + name + "\",\"primitives\":[" + primitives + "]}");
        // A node that is not shown starts at scale 0, so it stays invisible until an animation's
        // STEP sampler sets it to 1 at the frames that use it.
        nodes_.push_back("{\"name\":\"" + name + "\",\"mesh\":" + std::to_string(mesh) +
                         (shown ? "" : ",\"scale\":[0,0,0]") + "}");
        return nodes_.size() - 1;
    }

    // An animation that shows and hides nodes at frames one second apart.
    void Animation(const std::string& name, std::size_t frames, const std::map<std::size_t, std::vector<bool>>& shown) {
        // An animation that changes nothing writes no accessors, samplers or channels.
        if (shown.empty()) return;
        std::vector<float> times;
        // Frame k plays at k seconds. The input accessor carries min 0 and max frames-1 because
        // glTF requires both bounds on an animation's input.
        for (std::size_t k = 0; k < frames; ++k) times.push_back(static_cast<float>(k));
        const std::size_t input = Accessor(Floats(times), times.size(), "SCALAR", 5126,
                                           ",\"min\":[0],\"max\":[" + Real(static_cast<double>(frames - 1)) + "]");
        std::string samplers, channels;
        std::size_t sampler = 0;
        // Every channel shares the one time accessor. Each node gets its own output of three
        // floats per frame: 1,1,1 when shown and 0,0,0 when hidden.
        for (const auto& [node, on] : shown) {
            std::vector<float> scales;
            for (bool s : on)
                for (int k = 0; k < 3; ++k) scales.push_back(s ? 1.0f : 0.0f);
            const std::size_t output = Accessor(Floats(scales), on.size(), "VEC3", 5126, "");
            if (sampler > 0) samplers += ',', channels += ',';
            samplers += "{\"input\":" + std::to_string(input) + ",\"output\":" + std::to_string(output) +
                        ",\"interpolation\":\"STEP\"}";
            channels += "{\"sampler\":" + std::to_string(sampler++) + ",\"target\":{\"node\":" +
                        std::to_string(node) + ",\"path\":\"scale\"}}";
        }
        animations_.push_back("{\"name\":\"" + name + "\",\"samplers\":[" + samplers + "],\"channels\":[" + channels + "]}");
    }

    std::int64_t Vertices() const { return vertices_; }

    std::string Json() const {
        auto list = [](const std::vector<std::string>& items) {
            std::string out = "[";
            for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n" : "\n") + items[i];
            return out + "]";
        };
        std::string sceneNodes;
        // The single scene lists every node, from 0 to the last.
        for (std::size_t i = 0; i < nodes_.size(); ++i) sceneNodes += (i ? "," : "") + std::to_string(i);
        std::string json = "{\"asset\":{\"version\":\"2.0\",\"generator\":\"quorvel-cli\"},\n\"scene\":0,\n";
        // A drawing of nothing is a scene without nodes (a list may not be empty).
        if (nodes_.empty()) {
            json += "\"scenes\":[{}],\n";
        } else {
            json += "\"scenes\":[{\"nodes\":[" + sceneNodes + "]}],\n";
            json += "\"nodes\":" + list(nodes_) + ",\n";
        }
        if (!meshes_.empty()) json += "\"meshes\":" + list(meshes_) + ",\n";
        if (!materials_.empty()) json += "\"materials\":" + list(materials_) + ",\n";
        if (!animations_.empty()) json += "\"animations\":" + list(animations_) + ",\n";
        // Accessors, buffer views and the buffer are written together or not at all; a drawing of
        // nothing adds none of them.
        if (!accessors_.empty()) {
            json += "\"accessors\":" + list(accessors_) + ",\n";
            json += "\"bufferViews\":" + list(views_) + ",\n";
            json += "\"buffers\":[{\"byteLength\":" + std::to_string(buffer_.size()) +
                    ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer_) + "\"}],\n";
        }
        // The scenes entry is always written and every entry ends with ",\n", so cutting two
        // characters always removes a trailing comma before the closing brace.
        json.resize(json.size() - 2);  // the last ",\n"
        return json + "\n}\n";
    }

private:
    using Colour = std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t>;

    static std::string Floats(const std::vector<float>& values) {
        std::string bytes(values.size() * sizeof(float), '\0');
        // The copy is skipped for an empty list, whose data pointer may be null.
        if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }

    // glTF's axes: the model's x turned round.
    static Vec3 Out(Vec3 v) { return {0.0 - v.x, v.y, v.z}; }

    std::size_t Material(const Colour& c) {
        // try_emplace gives a colour the next index only the first time it is seen, so one
        // material serves that colour across every group and frame.
        auto [it, added] = materialIndex_.try_emplace(c, materials_.size());
        if (added) {
            auto [r, g, b, a] = c;
            // Each channel is divided by 255, so 128 becomes 0.501961. Any alpha below 255 turns
            // on blending, and every material is double-sided.
            materials_.push_back("{\"pbrMetallicRoughness\":{\"baseColorFactor\":[" + Real(r / 255.0) + "," +
                                 Real(g / 255.0) + "," + Real(b / 255.0) + "," + Real(a / 255.0) +
                                 "],\"metallicFactor\":0,\"roughnessFactor\":1},\"doubleSided\":true" +
                                 (a < 255 ? ",\"alphaMode\":\"BLEND\"" : "") + "}");
        }
        return it->second;
    }

    std::size_t Accessor(const std::string& bytes, std::size_t count, const char* type, int component,
                         const std::string& more, int target = 0) {
        // Each accessor gets its own view, starting at the buffer's current end, and then its
        // bytes are appended, so views never overlap. Target 34962 marks vertex data, 34963 marks
        // indices, and 0 leaves the target out. Component 5126 is float and 5125 is unsigned int.
        const std::size_t view = views_.size();
        views_.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(buffer_.size()) +
                         ",\"byteLength\":" + std::to_string(bytes.size()) +
                         (target ? ",\"target\":" + std::to_string(target) : std::string()) + "}");
        buffer_ += bytes;
        accessors_.push_back("{\"bufferView\":" + std::to_string(view) + ",\"componentType\":" +
                             std::to_string(component) + ",\"count\":" + std::to_string(count) + ",\"type\":\"" +
                             type + "\"" + more + "}");
        return accessors_.size() - 1;
    }

    // Positions with their bounds, as every POSITION accessor needs them.
    std::size_t Positions(const std::vector<float>& xyz) {
        // The bounds start from the first vertex rather than from zero, so a group lying away from
        // the origin still gets its true box. i % 3 picks the axis.
        std::array<float, 3> lo{0, 0, 0}, hi{0, 0, 0};
        for (std::size_t i = 0; i < xyz.size(); ++i) {
            const std::size_t k = i % 3;
            lo[k] = i < 3 ? xyz[i] : std::min(lo[k], xyz[i]);
            hi[k] = i < 3 ? xyz[i] : std::max(hi[k], xyz[i]);
        }
        // vertices_ totals every vertex written, and DrawingsToGltf checks it against the bound
        // before adding a node.
        vertices_ += static_cast<std::int64_t>(xyz.size() / 3);
        return Accessor(Floats(xyz), xyz.size() / 3, "VEC3", 5126,
                        ",\"min\":[" + Real(lo[0]) + "," + Real(lo[1]) + "," + Real(lo[2]) + "],\"max\":[" +
                            Real(hi[0]) + "," + Real(hi[1]) + "," + Real(hi[2]) + "]",
                        34962);
    }

    // Faces as triangle fans, each vertex with its own normal: the one the
    // code gives, or the face's.
    void Faces(const Drawing& d, const std::vector<std::size_t>& faces, std::size_t material, std::string& primitives) {
        std::vector<float> xyz, normals;
        std::vector<std::uint32_t> indices;
        for (std::size_t i : faces) {
            const DrawnPolygon& p = d.polygons[i];
            // Reversed, as the mirrored x turns the winding round.
            std::vector<const DrawnVertex*> v;
            for (auto it = p.vertices.rbegin(); it != p.vertices.rend(); ++it) v.push_back(&*it);
            // Reads the first three reversed, mirrored vertices, so each face is expected to have
            // at least three. Their cross product gives the face normal, which falls back to +y
            // when it has zero length (collinear vertices).
            const Vec3 a = Out(v[0]->at), b = Out(v[1]->at), c = Out(v[2]->at);
            Vec3 n = Cross(b - a, c - a);
            const double length = std::sqrt(Dot(n, n));
            n = length > 0 ? n * (1 / length) : Vec3{0, 1, 0};
            // All faces of one colour share one vertex array, so first is this face's starting
            // index within it.
            const auto first = static_cast<std::uint32_t>(xyz.size() / 3);
            for (const DrawnVertex* dv : v) {
                // A normal the code gives is mirrored by Out just as the positions are.
                const Vec3 at = Out(dv->at), normal = dv->hasNormal ? Out(dv->normal) : n;
                for (double x : {at.x, at.y, at.z}) xyz.push_back(static_cast<float>(x));
                for (double x : {normal.x, normal.y, normal.z}) normals.push_back(static_cast<float>(x));
            }
            // A fan from the face's first vertex: n vertices give n-2 triangles. Five vertices
            // give (f,f+1,f+2), (f,f+2,f+3) and (f,f+3,f+4).
            for (std::uint32_t k = 1; k + 1 < v.size(); ++k) indices.insert(indices.end(), {first, first + k, first + k + 1});
        }
        const std::size_t position = Positions(xyz);
        const std::size_t normal = Accessor(Floats(normals), normals.size() / 3, "VEC3", 5126, "", 34962);
        std::string bytes(indices.size() * sizeof(std::uint32_t), '\0');
        if (!indices.empty()) std::memcpy(bytes.data(), indices.data(), bytes.size());
        const std::size_t index = Accessor(bytes, indices.size(), "SCALAR", 5125, "", 34963);
        if (!primitives.empty()) primitives += ',';
        primitives += "{\"attributes\":{\"POSITION\":" + std::to_string(position) + ",\"NORMAL\":" +
                      std::to_string(normal) + "},\"indices\":" + std::to_string(index) +
                      ",\"material\":" + std::to_string(material) + ",\"mode\":4}";
    }

    // Lines (mode 1, two vertices each) or points (mode 0).
    void Unindexed(const std::vector<Vec3>& at, int mode, std::size_t material, std::string& primitives) {
        std::vector<float> xyz;
        for (Vec3 p : at) {
            const Vec3 o = Out(p);
            for (double x : {o.x, o.y, o.z}) xyz.push_back(static_cast<float>(x));
        }
        const std::size_t position = Positions(xyz);
        if (!primitives.empty()) primitives += ',';
        primitives += "{\"attributes\":{\"POSITION\":" + std::to_string(position) + "},\"material\":" +
                      std::to_string(material) + ",\"mode\":" + std::to_string(mode) + "}";
    }

    std::string buffer_;
    std::vector<std::string> nodes_, meshes_, materials_, accessors_, views_, animations_;
    std::map<Colour, std::size_t> materialIndex_;
    std::int64_t vertices_ = 0;
};

// Counts what Node would write for the group: two vertices per line, one per point and each
// polygon's own, so the bound can be checked before anything is built.
std::int64_t VerticesOf(const Drawing& d, const Group& g) {
    std::int64_t n = static_cast<std::int64_t>(2 * g.lines.size() + g.points.size());
    for (std::size_t i : g.polygons) n += static_cast<std::int64_t>(d.polygons[i].vertices.size());
    return n;
}

}  // namespace

GltfScene DrawingsToGltf(const Drawing& standing, const std::vector<VariableAnimation>& animations,
                         const FrameDrawer& draw, std::int64_t vertexBound) {
    GltfScene scene;
    SceneBuilder builder;
    const std::map<GroupKey, Group> still = GroupsOf(standing);
    std::map<GroupKey, std::size_t> stillNode;
    // Every standing group becomes a node that is shown, before any animation is looked at.
    for (const auto& [key, group] : still) stillNode[key] = builder.Node(standing, group, GroupName(key), true);

    for (const VariableAnimation& a : animations) {
        const std::size_t frames = a.values.size();
        std::map<std::size_t, std::vector<bool>> shown;  // by node: shown at each frame
        // A frame's version of a group, shared by the frames that draw it alike.
        std::map<std::string, std::size_t> frameNode;
        bool fits = true;
        for (std::size_t f = 0; f < frames && fits; ++f) {
            // Each frame is drawn afresh and dropped at the end of the iteration.
            const Drawing d = draw(a, f);
            const std::map<GroupKey, Group> groups = GroupsOf(d);
            for (const auto& [key, group] : still) {
                auto it = groups.find(key);
                // A standing group that this frame lacks, or draws differently, is hidden at this
                // frame. try_emplace starts its row as shown at every frame.
                if (it == groups.end() || it->second.geometry != group.geometry)
                    shown.try_emplace(stillNode[key], frames, true).first->second[f] = false;
            }
            for (const auto& [key, group] : groups) {
                auto it = still.find(key);
                // A group the standing drawing already draws identically needs no node of its own.
                if (it != still.end() && it->second.geometry == group.geometry) continue;
                auto known = frameNode.find(group.geometry);
                if (known == frameNode.end()) {
                    // Crossing the bound stops this animation and every one after it and sets
                    // scene.cut. Nodes already built for this animation stay in the scene at scale
                    // 0.
                    if (builder.Vertices() + VerticesOf(d, group) > vertexBound) {
                        fits = false;
                        break;
                    }
                    // The name joins the group name with the variable's value, as in "L001234
                    // #wheels=3".
                    const std::string name = GroupName(key) + " " + a.name + "=" + std::to_string(a.values[f]);
                    known = frameNode.emplace(group.geometry, builder.Node(d, group, name, false)).first;
                }
                // A new frame node's row starts hidden at every frame and is shown only at the
                // frames that draw its geometry.
                shown.try_emplace(known->second, frames, false).first->second[f] = true;
            }
        }
        if (!fits) {
            scene.cut = true;
            break;
        }
        // An animation whose every frame matches the standing drawing adds nothing and is not
        // listed in scene.animated.
        if (shown.empty()) continue;
        builder.Animation(a.name, frames, shown);
        scene.animated.push_back(a.name);
    }
    scene.vertices = builder.Vertices();
    scene.json = builder.Json();
    return scene;
}

}  // namespace quorvel
