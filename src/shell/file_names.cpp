/*
 * Compares and matches file names byte by byte without regard to case. Directory searches fall
 * back to the name as written, and masks are split on ';' and matched with '*' and '?'.
 */
#include "shell/file_names.hpp"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "common/file_io.hpp"
#include "common/platform.hpp"

namespace quorvel {

namespace fs = std::filesystem;

std::string LowerCase(std::string_view text) {
    std::string s(text);
    // Each byte goes through unsigned char so that bytes above 127 reach tolower as valid values.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {

// The entry of `folder` named `name` without regard to case, of the kind
// `wanted` accepts.
template <typename Wanted>
std::optional<std::string> EntryIgnoringCase(const std::string& folder, const std::string& name, Wanted wanted) {
    std::error_code ec;
    // An empty folder means the current one. An error in opening or stepping through the folder
    // ends the search with no result.
    fs::directory_iterator it(NativePath(folder.empty() ? std::string(".") : folder), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string entry = PathText(it->path().filename());
        // The first match in directory order is returned, spelled the way the folder spells it.
        if (EqualIgnoringCase(entry, name) && wanted(*it)) return entry;
    }
    return std::nullopt;
}

}  // namespace

std::string SubfolderIgnoringCase(const std::string& folder, const std::string& name) {
    auto isFolder = [](const fs::directory_entry& e) {
        std::error_code ec;
        return e.is_directory(ec);
    };
    std::error_code ec;
    // An exact match found directly is returned as written, without listing the folder.
    if (fs::is_directory(NativePath(WithTrailingSeparator(folder) + name), ec)) return name;
    return EntryIgnoringCase(folder, name, isFolder).value_or(name);
}

namespace {

bool MatchesPattern(std::string_view name, std::string_view pattern) {
    // Iterative wildcard match with one step of backtracking for "*".
    std::size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || std::tolower(static_cast<unsigned char>(pattern[p])) ==
                                                             std::tolower(static_cast<unsigned char>(name[n])))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character. Matching "ab.bmp" against
            // "*.bmp" retries from 'b' and then from '.'.
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
    std::size_t start = 0;
    // The <= test makes the empty alternative after a trailing ';' count as well; that alternative
    // matches only an empty name.
    while (start <= mask.size()) {
        std::size_t end = mask.find(';', start);
        if (end == std::string_view::npos) end = mask.size();
        if (MatchesPattern(name, mask.substr(start, end - start))) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace quorvel
