// The help books beside the program: the shell names "Quorvel.hlp" and
// "Tolvane.hlp", and the books are the HTML files of the same names. A
// numbered topic is the book's anchor "topicN"; the contents, "top".
#pragma once

#include <string>

namespace quorvel {

std::string HelpBookFor(const std::string& helpFile);
std::string HelpAnchorFor(int context);

}  // namespace quorvel
