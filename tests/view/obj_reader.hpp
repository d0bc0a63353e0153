// A strict reader of the OBJ and MTL subset the exporter writes: every line
// must be one of the known statements with well-formed numbers, every face,
// line and point must refer to vertices, texture co-ordinates and normals
// defined before it, and every material used must be defined in the library.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace quorvel::viewtest {

// Holds one f, l or p statement. v, vt and vn hold 1-based indices; vt and vn are either empty or
// as long as v. group and material are the ones in effect when the statement was read.
struct ObjFace {
    std::vector<std::size_t> v, vt, vn;
    std::string group, material;
};

struct ObjContent {
    std::string error;  // empty when the files are well-formed
    // Rows of three numbers for v and vn, and two for vt, in file order, so index k refers to row
    // k-1.
    std::vector<std::vector<double>> v, vt, vn;
    std::vector<ObjFace> faces, lines, points;
    // groupOrder keeps repeated names, while groups holds each name once.
    std::vector<std::string> groupOrder;  // as the g statements come
    std::set<std::string> groups, materials, textures;
    // A Kd read before any newmtl is stored under the empty name.
    std::map<std::string, std::vector<double>> diffuse;  // Kd by material
    std::size_t mtllibs = 0;
};

// Reads exactly n tokens, each wholly a number: a token with trailing text such as "1x" fails, and
// so does any token after the n.
inline bool ReadReals(std::istringstream& in, std::size_t n, std::vector<double>& out) {
    std::string token;
    for (std::size_t i = 0; i < n; ++i) {
        if (!(in >> token)) return false;
        std::size_t used = 0;
        try {
            out.push_back(std::stod(token, &used));
        } catch (...) {
            return false;
        }
        if (used != token.size()) return false;
    }
    return !(in >> token);
}

// Digits only, so signs and relative indices are refused. The index must run from 1 to limit, and
// callers pass the count defined so far, so a reference to a later vertex fails.
inline bool ReadIndex(const std::string& text, std::size_t limit, std::size_t& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoul(text);
    return out >= 1 && out <= limit;
}

// Reads the MTL first so the usemtl check knows every defined name, then reads the OBJ line by
// line. Blank and comment lines are skipped; any other unknown or malformed line stops the read
// with that line in error.
inline ObjContent ReadObj(const std::string& obj, const std::string& mtl) {
    ObjContent c;
    std::set<std::string> defined;
    std::istringstream mtlLines(mtl);
    std::string line, current;
    while (std::getline(mtlLines, line)) {
        std::istringstream in(line);
        std::string key, name;
        if (!(in >> key) || key[0] == '#') continue;
        std::vector<double> r;
        // newmtl also sets the material that later Kd lines belong to; map_Kd takes the rest of
        // the line, so a name with spaces stays whole; Ka, d and illum are checked for form and
        // then dropped.
        if (key == "newmtl" && (in >> name)) defined.insert(name), current = name;
        else if (key == "Kd" && ReadReals(in, 3, r)) c.diffuse[current] = r;
        else if (key == "Ka" && ReadReals(in, 3, r)) continue;
        else if ((key == "d" || key == "illum") && ReadReals(in, 1, r)) continue;
        else if (key == "map_Kd" && std::getline(in >> std::ws, name) && !name.empty()) c.textures.insert(name);
        else return c.error = "mtl: " + line, c;
    }
    // Elements before any g statement go into group "default".
    std::string group = "default", material;
    std::istringstream objLines(obj);
    bool library = false;
    while (std::getline(objLines, line)) {
        std::istringstream in(line);
        std::string key;
        if (!(in >> key) || key[0] == '#') continue;
        std::vector<double> r;
        // The mtllib name is read and dropped, keeping only its presence and count. A usemtl
        // naming an undefined material fails its test and falls through to the final else, where
        // it is reported as an obj error.
        if (key == "v" && ReadReals(in, 3, r)) c.v.push_back(r);
        else if (key == "vt" && ReadReals(in, 2, r)) c.vt.push_back(r);
        else if (key == "vn" && ReadReals(in, 3, r)) c.vn.push_back(r);
        else if (key == "mtllib" && (in >> key)) library = true, ++c.mtllibs;
        else if (key == "g" && (in >> group)) c.groups.insert(group), c.groupOrder.push_back(group);
        else if (key == "usemtl" && (in >> material) && defined.count(material)) c.materials.insert(material);
        else if (key == "f" || key == "l" || key == "p") {
            ObjFace f{{}, {}, {}, group, material};
            std::string ref;
            while (in >> ref) {
                // v, v/vt, v/vt/vn or v//vn
                auto slash = ref.find('/');
                auto second = slash == std::string::npos ? slash : ref.find('/', slash + 1);
                std::size_t v = 0, t = 0, n = 0;
                if (!ReadIndex(ref.substr(0, slash), c.v.size(), v)) return c.error = "index: " + line, c;
                f.v.push_back(v);
                if (slash == std::string::npos) continue;
                // This is the text between the slashes; for v//vn it is empty, and no texture
                // index is recorded.
                std::string vt = ref.substr(slash + 1, second == std::string::npos ? std::string::npos : second - slash - 1);
                if (!vt.empty()) {
                    if (!ReadIndex(vt, c.vt.size(), t)) return c.error = "index: " + line, c;
                    f.vt.push_back(t);
                }
                if (second != std::string::npos) {
                    if (!ReadIndex(ref.substr(second + 1), c.vn.size(), n)) return c.error = "index: " + line, c;
                    f.vn.push_back(n);
                }
            }
            // Every reference in one statement must carry the same parts, so "f 1/1 2 3" fails.
            if (!f.vt.empty() && f.vt.size() != f.v.size()) return c.error = "mixed refs: " + line, c;
            if (!f.vn.empty() && f.vn.size() != f.v.size()) return c.error = "mixed normals: " + line, c;
            // Every face, line and point needs a usemtl before it.
            if (material.empty()) return c.error = "no material: " + line, c;
            if (key == "p") {
                if (f.v.size() != 1) return c.error = "point: " + line, c;
                c.points.push_back(f);
            } else if (key == "l") {
                if (f.v.size() < 2) return c.error = "short line: " + line, c;
                c.lines.push_back(f);
            } else {
                if (f.v.size() < 3) return c.error = "face: " + line, c;
                c.faces.push_back(f);
            }
        } else {
            return c.error = "obj: " + line, c;
        }
    }
    // A missing mtllib is reported only after the whole file has been read, so the content read so
    // far is still returned.
    if (!library) c.error = "no mtllib";
    return c;
}

}  // namespace quorvel::viewtest
