/*
 * Maps a help file to the HTML book beside it, and a topic number to that book's anchor.
 */
#include "shell/help_books.hpp"

#include "common/platform.hpp"

namespace quorvel {

std::string HelpBookFor(const std::string& helpFile) {
    const std::string name = FileNameOf(helpFile);
    const auto dot = name.rfind('.');
    const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    // Only the last extension is replaced; a name without a dot just gains ".html".
    return helpFile.substr(0, helpFile.size() - name.size()) + base + ".html";
}

// Zero or negative contexts give "top".
std::string HelpAnchorFor(int context) { return context > 0 ? "topic" + std::to_string(context) : "top"; }

}  // namespace quorvel
