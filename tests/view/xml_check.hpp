// A small well-formedness check for the SVG the writer makes: UTF-8 text of
// XML characters only, one root element, every tag closed in order,
// attributes quoted, no bare "<" or "&" in text.
#pragma once

#include <string>
#include <vector>

namespace quorvel::viewtest {

// The first byte that does not begin a well-formed UTF-8 sequence of an XML
// character, or npos.
inline std::size_t FirstNonXmlByte(const std::string& text) {
    // Each pass checks one character and then steps past all of its bytes, so the index always
    // lands on the first byte of the next sequence.
    for (std::size_t i = 0; i < text.size();) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned c = b(i);
        if (c < 0x80) {
            // Below 0x20, only tab, line feed and carriage return are XML characters, so NUL or
            // BEL stops the scan here.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return i;
            ++i;
            continue;
        }
        // The lead byte's high bits give the sequence length: 110xxxxx gives 2, 1110xxxx gives 3
        // and 11110xxx gives 4. A stray continuation byte or a byte of 0xF8 and up gives 0, and a
        // sequence cut off by the end of the text also fails.
        std::size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > text.size()) return i;
        // The mask keeps the lead byte's payload bits. For example, 0xC3 & (0x7F >> 2) = 0x03, and
        // then the continuation byte 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        unsigned long cp = c & (0x7F >> n);
        for (std::size_t k = 1; k < n; ++k) {
            if ((b(i + k) & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        // Each length has a smallest value it may encode, so overlong forms fail: C0 AF decodes to
        // 0x2F, which is below 0x80. Surrogates, values past U+10FFFF, U+FFFE and U+FFFF are also
        // refused.
        const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFFFE || cp == 0xFFFF) return i;
        i += n;
    }
    return std::string::npos;
}

inline std::string XmlProblem(const std::string& xml) {
    // Characters are checked first, so the byte-level parsing below only ever sees valid UTF-8.
    if (auto bad = FirstNonXmlByte(xml); bad != std::string::npos) return "not an XML character at " + std::to_string(bad);
    std::vector<std::string> open;
    int roots = 0;
    std::size_t i = 0;
    // A leading XML declaration is skipped to just past its "?>" and takes no part in the root
    // count.
    if (xml.rfind("<?xml", 0) == 0) i = xml.find("?>") + 2;
    while (i < xml.size()) {
        if (xml[i] == '&') {
            auto semi = xml.find(';', i);
            // Only the four named entities pass. If no ';' follows, the substring is empty and
            // fails as a bare '&'.
            std::string entity = xml.substr(i, semi == std::string::npos ? 0 : semi - i + 1);
            if (entity != "&amp;" && entity != "&lt;" && entity != "&gt;" && entity != "&quot;")
                return "bare & at " + std::to_string(i);
            i = semi + 1;
            continue;
        }
        if (xml[i] != '<') {
            // Any non-space character with no element open is text before or after the root.
            if (open.empty() && !std::isspace(static_cast<unsigned char>(xml[i]))) return "text outside the root";
            ++i;
            continue;
        }
        auto close = xml.find('>', i);
        if (close == std::string::npos) return "unclosed tag";
        std::string tag = xml.substr(i + 1, close - i - 1);
        i = close + 1;
        // A '<' between '<' and the next '>' means an earlier tag was never closed.
        if (tag.find('<') != std::string::npos) return "< inside a tag";
        if (!tag.empty() && tag[0] == '/') {
            // A closing tag must name the innermost open element exactly, so out-of-order closing
            // fails.
            if (open.empty() || open.back() != tag.substr(1)) return "mismatched </" + tag.substr(1) + ">";
            open.pop_back();
            continue;
        }
        // The trailing '/' is removed so that the attribute scan below does not read it as an
        // unquoted attribute.
        bool selfClosing = !tag.empty() && tag.back() == '/';
        if (selfClosing) tag.pop_back();
        std::string name = tag.substr(0, tag.find_first_of(" \n\t"));
        if (name.empty()) return "empty tag name";
        // Attributes: name="value" pairs.
        std::size_t a = name.size();
        while (a < tag.size()) {
            if (std::isspace(static_cast<unsigned char>(tag[a]))) {
                ++a;
                continue;
            }
            auto eq = tag.find('=', a);
            // Every attribute must be written exactly as name="value", with '=' followed at once
            // by a double quote. The value ends at the next double quote.
            if (eq == std::string::npos || eq + 1 >= tag.size() || tag[eq + 1] != '"') return "unquoted attribute in " + name;
            auto end = tag.find('"', eq + 2);
            if (end == std::string::npos) return "unterminated attribute in " + name;
            a = end + 1;
        }
        // Each element that begins at depth zero counts as a root, self-closing ones included. An
        // empty document therefore fails the single-root check below.
        if (open.empty()) ++roots;
        if (!selfClosing) open.push_back(name);
    }
    if (!open.empty()) return "unclosed <" + open.back() + ">";
    if (roots != 1) return "not one root element";
    return {};
}

}  // namespace quorvel::viewtest
