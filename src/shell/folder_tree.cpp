/*
 * Keeps a FolderTree on an absolute, lexically normalised folder plus the sorted names of the
 * folders in it, and turns that state into the lines the folder dialogs show. MoveTo is the only
 * place that changes folder and subfolders; MoveUp and Enter only build a path and pass it there,
 * so a failed move leaves both unchanged. FolderListEntries walks the folder's text from its root
 * one separator-delimited part at a time, then adds the subfolders one level deeper.
 */
#include "shell/folder_tree.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/platform.hpp"
#include "shell/file_names.hpp"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// Strips trailing separators but never cuts into the root. For example, "/usr/lib/" with root "/"
// gives "/usr/lib", while "C:\" or "/" keep their separator.
std::string WithoutTrailingSeparator(std::string path) {
    std::string root = PathText(NativePath(path).root_path());
    while (path.size() > root.size() && !path.empty() && IsPathSeparator(path.back())) path.pop_back();
    return path;
}

}  // namespace

bool FolderTree::MoveTo(const std::string& path) {
    std::error_code ec;
    // An empty path is refused before the filesystem is asked, and an error from is_directory also
    // counts as no folder.
    if (path.empty() || !fs::is_directory(NativePath(path), ec)) return false;
    // lexically_normal only rewrites the text, dropping "." and resolving ".." parts, without
    // following links.
    fs::path absolute = fs::absolute(NativePath(path), ec).lexically_normal();
    if (ec) return false;
    std::vector<std::string> names;
    // A listing error ends the loop early and keeps the names gathered so far; an entry whose kind
    // cannot be read is skipped.
    for (fs::directory_iterator it(absolute, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->is_directory(kindError)) names.push_back(PathText(it->path().filename()));
    }
    // The order compares lower-cased copies, and std::sort is not stable, so names differing only
    // in case have no fixed order between them.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); });
    // The state is written only after every step above has succeeded, which is why a failed MoveTo
    // changes nothing.
    folder = WithoutTrailingSeparator(PathText(absolute));
    subfolders = std::move(names);
    return true;
}

bool FolderTree::MoveUp() {
    fs::path p = NativePath(folder);
    // A root has no relative part, so MoveUp returns false there instead of moving to the root's
    // own parent again.
    if (!p.has_relative_path()) return false;
    return MoveTo(PathText(p.parent_path()));
}

bool FolderTree::Enter(const std::string& subfolder) {
    return MoveTo(WithTrailingSeparator(folder) + subfolder);
}

std::string FolderTree::Root() const { return PathText(NativePath(folder).root_path()); }

std::vector<FolderListEntry> FolderListEntries(const FolderTree& tree) {
    std::vector<FolderListEntry> entries;
    const std::string& folder = tree.folder;
    const std::string root = tree.Root();
    int depth = 0;
    // The first line is the root at depth 0; when there is no root, as for a relative folder, the
    // whole folder text stands in.
    entries.push_back({root.empty() ? folder : root, root.empty() ? folder : root, depth++, true});
    // Each pass takes the text from pos to the next separator. For "C:\a\b" with root "C:\" this
    // gives "a" (path "C:\a", depth 1), then "b" (path "C:\a\b", depth 2).
    for (std::size_t pos = root.size(); pos < folder.size();) {
        std::size_t next = pos;
        while (next < folder.size() && !IsPathSeparator(folder[next])) ++next;
        // A doubled separator gives an empty part, which produces no line.
        if (next > pos) entries.push_back({folder.substr(pos, next - pos), folder.substr(0, next), depth++, true});
        pos = next + 1;
    }
    for (const auto& sub : tree.subfolders)
        entries.push_back({sub, WithTrailingSeparator(folder) + sub, depth, false});
    return entries;
}

std::vector<std::string> DriveItems() { return DriveRoots(); }

// Roots compare without case. A root not in the list falls back to drive 0, and -1 is returned
// only when the list is empty.
int DriveIndexOf(const FolderTree& tree, const std::vector<std::string>& drives) {
    std::string root = tree.Root();
    for (std::size_t i = 0; i < drives.size(); ++i)
        if (EqualIgnoringCase(drives[i], root)) return static_cast<int>(i);
    return drives.empty() ? -1 : 0;
}

std::string CurrentFolder() {
    std::error_code ec;
    // On failure the error_code overload returns an empty path, so the result is an empty string.
    return PathText(fs::current_path(ec));
}

}  // namespace quorvel
