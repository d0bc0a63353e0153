/*
 * Splits text into lines at CR LF, LF or a lone CR; for example "a\r\nb\rc" gives a, b and c, and
 * a trailing line end adds no empty line.
 */
#include "shell/text_lines.hpp"

namespace quorvel {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find_first_of("\r\n", i);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(i, end - i));
        i = end;
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
    }
    return lines;
}

}  // namespace quorvel
