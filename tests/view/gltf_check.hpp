// A small reader of the glTF the exporter writes, and a structural check of
// it: the JSON parses, every index refers to something that is there, the
// embedded buffer decodes to its stated length and every accessor fits its
// view, indices stay inside their positions, and every animation's sampler
// has as many outputs as inputs.
#pragma once

#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvel::viewtest {

// One parsed JSON value. Kind says which members mean anything, a Bool is kept in number as 1 or
// 0, and std::map keeps object keys sorted, so the key order of the text is lost.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::map<std::string, Json> fields;

    // A missing key returns a shared static Null instead of throwing, so chains such as
    // root["a"]["b"]["c"] stay valid; a missing value then reads as empty text, an empty list and
    // index 0.
    const Json& operator[](const std::string& key) const {
        static const Json none;
        auto it = fields.find(key);
        return it == fields.end() ? none : it->second;
    }
    // A position past the end, or any position on a value that is not an array, gives the same
    // Null.
    const Json& operator[](std::size_t i) const {
        static const Json none;
        return i < items.size() ? items[i] : none;
    }
    bool Has(const std::string& key) const { return fields.count(key) > 0; }
    // Truncates the stored double toward zero, so 3.0 gives 3; on Null or a missing field it gives
    // 0, which ReadGltf's checks then treat as index 0.
    std::size_t Index() const { return static_cast<std::size_t>(number); }
};

// A recursive-descent parser over a string it holds by reference, so the text must outlive the
// parser; i_ is the read position that every step advances.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : s_(text) {}
    bool Parse(Json& out) {
        if (!Value(out)) return false;
        Space();
        // Only whitespace may follow the top-level value; any other trailing data fails the parse.
        return i_ == s_.size();
    }

private:
    void Space() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }
    bool Literal(const char* word) {
        const std::size_t n = std::strlen(word);
        if (s_.compare(i_, n, word) != 0) return false;
        i_ += n;
        return true;
    }
    // A backslash makes the next character be taken as written, so an escaped quote or backslash
    // comes through as itself while letter escapes are not translated; raw control characters are
    // refused.
    bool String(std::string& out) {
        if (i_ >= s_.size() || s_[i_] != '"') return false;
        for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
            if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
            if (s_[i_] == '\\') ++i_;
            out += s_[i_];
        }
        // Returns true only when the closing quote was reached, and steps past it.
        return i_++ < s_.size();
    }
    bool Value(Json& v) {
        Space();
        if (i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '{') {
            v.kind = Json::Kind::Object;
            ++i_;
            Space();
            if (i_ < s_.size() && s_[i_] == '}') return ++i_, true;
            for (;;) {
                Space();
                std::string key;
                if (!String(key)) return false;
                Space();
                if (i_ >= s_.size() || s_[i_++] != ':') return false;
                // A key seen twice in one object fails the parse instead of overwriting the first
                // value.
                if (v.fields.count(key) || !Value(v.fields[key])) return false;
                Space();
                // After a comma the loop expects another key, so a trailing comma before the
                // closing brace fails in String.
                if (i_ < s_.size() && s_[i_] == ',') { ++i_; continue; }
                return i_ < s_.size() && s_[i_++] == '}';
            }
        }
        if (c == '[') {
            v.kind = Json::Kind::Array;
            ++i_;
            Space();
            if (i_ < s_.size() && s_[i_] == ']') return ++i_, true;
            for (;;) {
                // The element is added first and then parsed in place; a ']' right after a comma
                // makes Value fail, so trailing commas are refused.
                v.items.emplace_back();
                if (!Value(v.items.back())) return false;
                Space();
                if (i_ < s_.size() && s_[i_] == ',') { ++i_; continue; }
                return i_ < s_.size() && s_[i_++] == ']';
            }
        }
        // The comma expression sets the kind and then parses the text into v.text.
        if (c == '"') return v.kind = Json::Kind::String, String(v.text);
        if (Literal("true")) return v.kind = Json::Kind::Bool, v.number = 1, true;
        if (Literal("false")) return v.kind = Json::Kind::Bool, true;
        // null leaves v in its default Null kind.
        if (Literal("null")) return true;
        std::size_t used = 0;
        try {
            // std::stod looks at no more than 40 characters from here and reports in used how many
            // it consumed; a failed conversion throws, which becomes a parse failure.
            v.number = std::stod(s_.substr(i_, 40), &used);
        } catch (...) {
            return false;
        }
        v.kind = Json::Kind::Number;
        i_ += used;
        return used > 0;
    }
    const std::string& s_;
    std::size_t i_ = 0;
};

// Turns each group of four base64 digits into 24 bits and up to three bytes. ok is false when the
// length is not a multiple of four, when a character is outside the alphabet, or when '=' appears
// anywhere but the last two places of the final group. Empty text gives ok and no bytes.
inline std::string DecodeBase64(const std::string& text, bool& ok) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    ok = text.size() % 4 == 0;
    for (std::size_t i = 0; ok && i < text.size(); i += 4) {
        std::uint32_t n = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::size_t d = digits.find(c);
            // A '=' counts as a zero digit; once one is seen, any later character that is not '='
            // sets ok to false.
            if (c == '=' && i + 4 == text.size() && k >= 2) d = 0, ++pad;
            else if (d == std::string::npos || pad) ok = false;
            n = n << 6 | static_cast<std::uint32_t>(d);
        }
        out += static_cast<char>(n >> 16);
        // Each pad drops one byte from the end: two '=' leave one byte of the group, and one '='
        // leaves two.
        if (pad < 2) out += static_cast<char>(n >> 8 & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

// Holds the parsed document and the decoded buffer. Floats and Indices copy raw 4-byte values from
// the start of the accessor's view, ignoring any accessor offset, and rely on ReadGltf having
// checked that the view fits the buffer and the accessor fits its view.
struct GltfContent {
    std::string error;  // empty when the file holds together
    Json root;
    std::string buffer;
    // Accessor data as floats or unsigned integers.
    std::vector<float> Floats(std::size_t accessor) const {
        const Json& a = root["accessors"][accessor];
        const Json& view = root["bufferViews"][a["bufferView"].Index()];
        // Any type other than VEC3 is read as one component per element.
        const std::size_t width = a["type"].text == "VEC3" ? 3 : 1;
        std::vector<float> out(a["count"].Index() * width);
        std::memcpy(out.data(), buffer.data() + view["byteOffset"].Index(), out.size() * sizeof(float));
        return out;
    }
    std::vector<std::uint32_t> Indices(std::size_t accessor) const {
        const Json& a = root["accessors"][accessor];
        const Json& view = root["bufferViews"][a["bufferView"].Index()];
        std::vector<std::uint32_t> out(a["count"].Index());
        std::memcpy(out.data(), buffer.data() + view["byteOffset"].Index(), out.size() * sizeof(std::uint32_t));
        return out;
    }
};

// Checks run in dependency order. The buffer is decoded before views are measured against it,
// views are checked before accessors, and accessors are checked to fit their views before Indices
// copies index data. The first failure stops the run and names what broke in error.
inline GltfContent ReadGltf(const std::string& text) {
    GltfContent g;
    // Sets the error and returns a copy of g, with the root as parsed.
    auto fail = [&](const std::string& why) { return g.error = why, g; };
    if (!JsonParser(text).Parse(g.root) || g.root.kind != Json::Kind::Object) return fail("not JSON");
    const Json& r = g.root;
    if (r["asset"]["version"].text != "2.0") return fail("asset.version");
    const std::string prefix = "data:application/octet-stream;base64,";
    const Json& buffers = r["buffers"];
    // With no buffers, buffer stays empty, so any view with a nonzero offset or length fails
    // below.
    if (buffers.items.size() > 1) return fail("more than one buffer");
    if (buffers.items.size() == 1) {
        const std::string& uri = buffers[0]["uri"].text;
        bool ok = false;
        // rfind at position 0 tests that the uri starts with the prefix.
        if (uri.rfind(prefix, 0) != 0) return fail("buffer uri");
        g.buffer = DecodeBase64(uri.substr(prefix.size()), ok);
        if (!ok || g.buffer.size() != buffers[0]["byteLength"].Index()) return fail("buffer length");
    }
    // A view must name buffer 0 (a missing buffer field reads as 0), start on a 4-byte boundary
    // and end within the buffer.
    for (const Json& v : r["bufferViews"].items)
        if (v["buffer"].Index() != 0 || v["byteOffset"].Index() % 4 ||
            v["byteOffset"].Index() + v["byteLength"].Index() > g.buffer.size())
            return fail("buffer view outside the buffer");
    for (const Json& a : r["accessors"].items) {
        if (a["bufferView"].Index() >= r["bufferViews"].items.size()) return fail("accessor's view");
        const std::size_t width = a["type"].text == "VEC3" ? 3 : a["type"].text == "SCALAR" ? 1 : 0;
        // Only two component types pass, both four bytes wide, which the size check below relies
        // on.
        if (width == 0 || (a["componentType"].number != 5126 && a["componentType"].number != 5125))
            return fail("accessor type");
        // For example, 10 VEC3 elements need 10 × 3 × 4 = 120 bytes, which must not exceed the
        // view's byteLength.
        if (a["count"].Index() * width * 4 > r["bufferViews"][a["bufferView"].Index()]["byteLength"].Index())
            return fail("accessor past its view");
    }
    const std::size_t accessors = r["accessors"].items.size();
    for (const Json& m : r["meshes"].items) {
        if (m["primitives"].items.empty()) return fail("mesh without primitives");
        for (const Json& p : m["primitives"].items) {
            const Json& position = p["attributes"]["POSITION"];
            // POSITION must be present as a number; a missing one is Null and fails here.
            if (position.kind != Json::Kind::Number || position.Index() >= accessors) return fail("POSITION");
            if (!r["accessors"][position.Index()].Has("min") || !r["accessors"][position.Index()].Has("max"))
                return fail("POSITION without bounds");
            // A primitive without a material reads as material 0, so it still needs at least one
            // material defined.
            if (p["material"].Index() >= r["materials"].items.size()) return fail("material");
            if (p.Has("indices")) {
                if (p["indices"].Index() >= accessors) return fail("indices");
                // Indices may copy here because the accessor was already checked to fit its view,
                // and the view to fit the buffer.
                for (std::uint32_t i : g.Indices(p["indices"].Index()))
                    if (i >= r["accessors"][position.Index()]["count"].Index()) return fail("index past the vertices");
            }
        }
    }
    for (const Json& n : r["nodes"].items)
        if (n.Has("mesh") && n["mesh"].Index() >= r["meshes"].items.size()) return fail("node's mesh");
    for (const Json& a : r["animations"].items) {
        for (const Json& s : a["samplers"].items) {
            if (s["input"].Index() >= accessors || s["output"].Index() >= accessors) return fail("sampler");
            // A sampler's input and output accessors must hold the same count.
            if (r["accessors"][s["input"].Index()]["count"].number != r["accessors"][s["output"].Index()]["count"].number)
                return fail("sampler counts");
        }
        // Channels may name only samplers of their own animation and nodes that exist.
        for (const Json& c : a["channels"].items)
            if (c["sampler"].Index() >= a["samplers"].items.size() ||
                c["target"]["node"].Index() >= r["nodes"].items.size())
                return fail("channel");
    }
    return g;
}

}  // namespace quorvel::viewtest
